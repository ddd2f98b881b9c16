#!/usr/bin/env bash
# Installs what is missing, builds the release tree and runs the benchmarks,
# which end with a table of each figure's ratio to the reference loop. Each
# benchmark runs ten times, interleaved with the others, and the table takes
# the fastest repetition. Arguments go to the benchmark and override these,
# e.g. --benchmark_filter=Button1Click or --benchmark_repetitions=1.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target pelmora_bench
QT_QPA_PLATFORM=offscreen exec build/bench/pelmora_bench --benchmark_repetitions=10 \
  --benchmark_min_time=0.2 --benchmark_enable_random_interleaving=true "$@"
