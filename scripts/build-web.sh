#!/usr/bin/env bash
# Builds the page into build-web/site/: the core as WebAssembly with
# emscripten (emcmake) in build-web/, the page's files and fonts, the
# program's icon as PNG at 32, 192 and 512 pixels, written by the icon tool of
# data/ (the one that makes the Debian package's icons) from the release tree
# build/, the user guide with its pictures, written in build/ as well, the
# exercises in exercises/ (with a script of their texts for the class page),
# and the service worker that keeps the site for
# offline use.
# With --test first, builds the test site into build-web-test/site/ instead:
# the same site with the hook script through which the page's tests reach its
# handlers.
# The other arguments name more targets to build in build/ (e.g. pelmora-run).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=build-web
preset=web
if [[ ${1:-} == --test ]]; then
  tree=build-web-test
  preset=web-test
  shift
fi
# Debian's emscripten tools need node to find its modules there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# The zip library that the class page bundles, from the site's lock file.
scripts/site-node-modules.sh
emcmake cmake --preset "$preset" >/dev/null
cmake --build "$tree" -j"$(nproc)"
cmake --preset release >/dev/null
cmake --build build -j"$(nproc)" --target pelmora_icon_png guide_ja "$@"
build/data/pelmora_icon_png 32 "$tree/site/pelmora.png" 192 "$tree/site/pelmora-192.png" \
  512 "$tree/site/pelmora-512.png" maskable512 "$tree/site/pelmora-maskable-512.png"
# The user guide, a page of the site with its style sheet and pictures.
cp build/docs/guide-ja.html build/docs/guide-ja.css build/docs/*.png "$tree/site/"
# The exercises, with their index page; the solutions stay out of the site.
scripts/exercise-site.py examples "$tree/site"
# Last, once every file is there: the service worker that lists them all.
cmake -DSOURCE=web/pelmora-sw.js -DSITE="$tree/site" -P src/web/make-service-worker.cmake
echo "built $tree/site/"
