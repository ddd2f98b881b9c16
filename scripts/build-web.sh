#!/usr/bin/env bash
# Builds the page into build-web/site/: the core as WebAssembly with
# emscripten (emcmake) in build-web/, the page's files, and the program's icon
# as PNG, written by the icon tool of data/ (the one that makes the Debian
# package's icons) from the release tree build/, and the user guide with its
# pictures, written in build/ as well, and the exercises in exercises/.
# Arguments name more targets to build in build/ (e.g. pelmora-run).
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten tools need node to find its modules there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DPELMORA_BUILD_GUI=OFF \
  -DPELMORA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-web -j2
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target pelmora_icon_png guide_ja "$@"
build/data/pelmora_icon_png 32 build-web/site/pelmora.png
# The user guide, a page of the site with its style sheet and pictures.
cp build/docs/guide-ja.html build/docs/guide-ja.css build/docs/*.png build-web/site/
# The exercises, with their index page; the solutions stay out of the site.
scripts/exercise-site.py examples build-web/site
echo "built build-web/site/"
