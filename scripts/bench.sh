#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in their own release tree
# build-bench/ (with the window, whatever build/ was configured with) and
# runs them; they end with a table of each figure's ratio to the reference
# loop. Each benchmark runs ten times, interleaved with the others, and the
# table takes the fastest repetition. The window's figures run offscreen;
# then the painted ones ("Painted/...": layout and paint of a window on a
# display) run in a second pass under Xvfb. Arguments go to both passes and
# override these, e.g. --benchmark_filter=Button1Click; --painted-only skips
# the first pass.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench
cmake --preset bench >/dev/null
cmake --build build-bench -j"$(nproc)" --target pelmora_bench
first=true
if [[ "${1:-}" == --painted-only ]]; then
  first=false
  shift
fi
common=(--benchmark_repetitions=10 --benchmark_min_time=0.2 --benchmark_enable_random_interleaving=true)
if $first; then
  QT_QPA_PLATFORM=offscreen build-bench/bench/pelmora_bench "${common[@]}" \
    --benchmark_filter=-Painted/ "$@"
fi
# A screen as large as a school's monitor; the window keeps its own size.
xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb \
  build-bench/bench/pelmora_bench "${common[@]}" --benchmark_filter=^Painted/ "$@"
