#!/usr/bin/env bash
# Installs the page's test drivers (puppeteer-core, selenium-webdriver) into
# tests/web/node_modules/ from its lock file, and again whenever the lock file
# changes: node_modules keeps the hash of the lock file it was made from.
# Neither driver fetches a browser.
set -euo pipefail
cd "$(dirname "$0")/../tests/web"
hash=$(sha256sum package-lock.json | cut -d' ' -f1)
stamp=node_modules/.pelmora-lock-sha256
if [[ ! -f $stamp || $(cat "$stamp") != "$hash" ]]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
  echo "$hash" >"$stamp"
fi
