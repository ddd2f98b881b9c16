#!/usr/bin/env bash
# Takes docs/web-screenshot.png: the page in headless Chromium after the
# sample program was assembled and run; the viewports' pictures, and
# docs/web-screenshot-cycle.png, the 命令サイクル panel beside the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh >/dev/null
scripts/web-node-modules.sh
PELMORA_SITE=build-web/site node tests/web/screenshot.js
echo "wrote docs/web-screenshot.png, docs/web-screenshot-<w>x<h>.png and docs/web-screenshot-cycle.png"
