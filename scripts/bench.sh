#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in their own release tree
# build-bench/ (with the window, whatever build/ was configured with) and
# runs them; they end with a table of each figure's ratio to the reference
# loop. Each benchmark runs ten times, interleaved with the others, and the
# table takes the fastest repetition. Arguments go to the benchmark and
# override these, e.g. --benchmark_filter=Button1Click.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPELMORA_BUILD_GUI=ON \
  -DPELMORA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build-bench -j2 --target pelmora_bench
QT_QPA_PLATFORM=offscreen exec build-bench/bench/pelmora_bench --benchmark_repetitions=10 \
  --benchmark_min_time=0.2 --benchmark_enable_random_interleaving=true "$@"
