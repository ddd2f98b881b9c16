#!/usr/bin/env bash
# Takes docs/web-screenshot.png: the page in headless Chromium after the
# sample program was assembled and run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh >/dev/null
scripts/web-node-modules.sh
PELMORA_SITE=build-web/site node tests/web/screenshot.js
echo "wrote docs/web-screenshot.png and docs/web-screenshot-<w>x<h>.png"
