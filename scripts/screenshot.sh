#!/usr/bin/env bash
# Takes the docs' pictures of the window headless: docs/screenshot.png, the main window
# after the sample program was assembled and run, and docs/screenshot-marks.png,
# after it was assembled and stepped four times, with the next instruction
# marked, and docs/screenshot-assignment.png, the 課題 window after 確認 on
# the sum exercise's wrong solution, docs/screenshot-assignment-before.png,
# the same window before 確認, and docs/screenshot-cycle.png, the 命令サイクル
# window on the execute phase of the sample's add; under Xvfb (a tooltip is a
# window of its own) docs/screenshot-width-marks.png, a program with a
# full-width label, a full-width space, tabs and a wrapped row after its
# assembly error, with the status line's tooltip; and with openbox installed,
# also docs/screenshot-helpers.png, a 1366x768 screen with the main window
# and its three helper windows as the window manager frames them. BUILD_DIR
# names the build tree (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
if [[ $build_dir == build ]]; then
  cmake --preset release >/dev/null
else
  cmake --preset release -B "$build_dir" >/dev/null
fi
cmake --build "$build_dir" -j"$(nproc)" --target pelmora_screenshot
mkdir -p docs
QT_QPA_PLATFORM=offscreen "$build_dir/src/screenshot/pelmora_screenshot" docs/screenshot.png run
QT_QPA_PLATFORM=offscreen "$build_dir/src/screenshot/pelmora_screenshot" docs/screenshot-marks.png marks
QT_QPA_PLATFORM=offscreen "$build_dir/src/screenshot/pelmora_screenshot" docs/screenshot-assignment.png \
  assignment
QT_QPA_PLATFORM=offscreen "$build_dir/src/screenshot/pelmora_screenshot" \
  docs/screenshot-assignment-before.png assignment-before
QT_QPA_PLATFORM=offscreen "$build_dir/src/screenshot/pelmora_screenshot" docs/screenshot-cycle.png cycle
xvfb-run -a -s "-screen 0 1366x768x24" env QT_QPA_PLATFORM=xcb \
  "$build_dir/src/screenshot/pelmora_screenshot" docs/screenshot-width-marks.png width
echo "wrote docs/screenshot.png, docs/screenshot-marks.png, docs/screenshot-assignment.png," \
  "docs/screenshot-assignment-before.png, docs/screenshot-cycle.png and docs/screenshot-width-marks.png"
if command -v xvfb-run >/dev/null && command -v openbox >/dev/null; then
  shot=$(realpath "$build_dir/src/screenshot/pelmora_screenshot")
  # The window manager runs beside the picture's program on the same display.
  xvfb-run -a -s "-screen 0 1366x768x24" bash -c \
    "openbox & wm=\$!; sleep 1; QT_QPA_PLATFORM=xcb '$shot' docs/screenshot-helpers.png helpers;
     status=\$?; kill \$wm; exit \$status" 2>/dev/null
  echo "wrote docs/screenshot-helpers.png"
fi
