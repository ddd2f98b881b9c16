#!/usr/bin/env bash
# Installs what is missing, builds the release tree and runs the benchmarks,
# which end with a table of each figure's ratio to the reference loop.
# Arguments go to the benchmark, e.g. --benchmark_filter=Button1Click.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target pelmora_bench
QT_QPA_PLATFORM=offscreen exec build/bench/pelmora_bench "$@"
