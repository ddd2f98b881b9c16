#!/usr/bin/env bash
# Takes docs/web-screenshot.png, the page in headless Chromium after the
# sample program was assembled and run, and docs/web-screenshot-<engine>-<w>x<h>.png,
# the page at three viewport sizes in Chromium, Firefox ESR and WebKit (under
# Xvfb), as tests/web/screenshot.js describes. The pictures are taken of the
# test site, which looks the same as the shipped one and has the hooks the
# pictures' steps wait on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh --test >/dev/null
scripts/web-node-modules.sh
export PELMORA_SITE=build-web-test/site
PELMORA_ENGINE=chromium node tests/web/screenshot.js
PELMORA_ENGINE=chromium node tests/web/class-screenshot.js
PELMORA_ENGINE=firefox node tests/web/screenshot.js
PELMORA_ENGINE=webkit xvfb-run -a -s "-screen 0 1920x1080x24" node tests/web/screenshot.js
echo "wrote docs/web-screenshot.png, docs/web-screenshot-<engine>-<w>x<h>.png, docs/web-panels-<engine>-<w>x<h>.png and docs/class-page*.png"
