#!/usr/bin/env bash
# Builds the page into build-web/site/: the core as WebAssembly with
# emscripten (emcmake) in build-web/, the page's files, and the program's icon
# as PNG, written by the icon tool of data/ (the one that makes the Debian
# package's icons) from the release tree build/.
# Arguments name more targets to build in build/ (e.g. pelmora-run).
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten tools need node to find its modules there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DPELMORA_BUILD_GUI=OFF \
  -DPELMORA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-web -j2
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target pelmora_icon_png "$@"
build/data/pelmora_icon_png 32 build-web/site/pelmora.png
echo "built build-web/site/"
