#!/usr/bin/env bash
# Builds the shipped site and the test site (with the hook script through
# which the tests reach the page's handlers) and runs the page's tests in
# Debian's Chromium, headless, driven by puppeteer-core (which fetches no
# browser). The cross-check needs pelmora-run from the release tree build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh web
scripts/build-web.sh >/dev/null
scripts/build-web.sh --test --target pelmora-run
cd tests/web
if [[ ! -d node_modules ]]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
fi
exec node --test
