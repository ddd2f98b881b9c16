#!/usr/bin/env bash
# Takes docs/screenshot.png headless: the main window after the sample
# program was assembled and run. BUILD_DIR names the build tree (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build_dir" -j2 --target pelmora_screenshot
mkdir -p docs
QT_QPA_PLATFORM=offscreen "$build_dir/tests/gui/pelmora_screenshot" docs/screenshot.png
echo "wrote docs/screenshot.png"
