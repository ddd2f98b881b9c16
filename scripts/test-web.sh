#!/usr/bin/env bash
# Builds the shipped site and the test site (with the hook script through
# which the tests reach the page's handlers), checks the page's modules with
# TypeScript's checker (tsc -p web), runs the unit tests of the page's parts
# that need no browser (tests/web/unit, in node) and runs the page's tests in
# three engines: every suite in Debian's Chromium, headless, through
# puppeteer-core; the start-up, loading, fonts, files, run menu,
# cross-check, class page and accessibility suites in Firefox ESR, headless,
# through puppeteer-core's WebDriver BiDi, with the keyboard, keyboard lesson,
# screen, cycle, update, shared cases and look-alike marks suites, and in
# WebKit (WebKitWebDriver with MiniBrowser, under Xvfb) through
# selenium-webdriver; the forced colours, look and panels suites in Firefox
# and WebKit too. No driver fetches a browser. The cross-check needs
# pelmora-run from the release tree build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh web
scripts/build-web.sh >/dev/null
scripts/build-web.sh --test --target pelmora-run
scripts/web-node-modules.sh
tsc -p web
cd tests/web
node --test unit/
shared=(window.test.js texts.test.js loading.test.js fonts.test.js files.test.js runmenu.test.js crosscheck.test.js
  accessibility.test.js class.test.js)
timed() {
  local began=$SECONDS
  "$@"
  echo "$PELMORA_ENGINE: $((SECONDS - began)) s"
}
PELMORA_ENGINE=chromium timed node --test ./*.test.js
PELMORA_ENGINE=firefox timed node --test "${shared[@]}" keyboard.test.js lesson-keys.test.js screen.test.js \
  cycle.test.js update.test.js cases.test.js marks.test.js contrast.test.js look.test.js panels.test.js
PELMORA_ENGINE=webkit timed xvfb-run -a -s "-screen 0 1920x1080x24" node --test "${shared[@]}" contrast.test.js \
  look.test.js panels.test.js
