#!/usr/bin/env bash
# Takes the docs' pictures of the window headless: docs/screenshot.png, the main window
# after the sample program was assembled and run, and docs/screenshot-marks.png,
# after it was assembled and stepped four times, with the next instruction
# marked, and docs/screenshot-assignment.png, the 課題 window after 確認 on
# the sum exercise's wrong solution, and docs/screenshot-cycle.png, the
# 命令サイクル window on the execute phase of the sample's add. BUILD_DIR names the build tree (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
if [[ $build_dir == build ]]; then
  cmake --preset release >/dev/null
else
  cmake --preset release -B "$build_dir" >/dev/null
fi
cmake --build "$build_dir" -j2 --target pelmora_screenshot
mkdir -p docs
QT_QPA_PLATFORM=offscreen "$build_dir/src/screenshot/pelmora_screenshot" docs/screenshot.png run
QT_QPA_PLATFORM=offscreen "$build_dir/src/screenshot/pelmora_screenshot" docs/screenshot-marks.png marks
QT_QPA_PLATFORM=offscreen "$build_dir/src/screenshot/pelmora_screenshot" docs/screenshot-assignment.png \
  assignment
QT_QPA_PLATFORM=offscreen "$build_dir/src/screenshot/pelmora_screenshot" docs/screenshot-cycle.png cycle
echo "wrote docs/screenshot.png, docs/screenshot-marks.png, docs/screenshot-assignment.png and docs/screenshot-cycle.png"
