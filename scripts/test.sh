#!/usr/bin/env bash
# Installs what is missing, checks the C++ formatting, builds the release tree
# and runs its whole test suite headless; makes the Debian package and checks
# it without installing it; builds the page's site and its test site and runs
# the page's tests in Chromium, Firefox ESR and WebKit (scripts/test-web.sh,
# which installs the page's tools and its test drivers first); then builds and
# runs the suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every fuzz target for 30 s on a copy of its seed corpus. Any
# failure, sanitizer report or fuzzer finding fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
scripts/setup.sh
scripts/check-format.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"

phase() { echo "=== $(date -u +%H:%M:%S) $*"; }

phase "package: build the Debian package from build/ and check it unpacked"
scripts/package.sh
scripts/check-package.sh

phase "page: build-web/site, build-web-test/site and the browser tests in three engines"
scripts/test-web.sh

# Test binaries also run at build time (test discovery), so the options are
# set before building. Leaks are suppressed only inside system libraries.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$repo/sanitizers/lsan.supp:print_suppressions=0"

phase "sanitizers: configure and build build-asan"
cmake --preset asan >/dev/null
cmake --build build-asan -j"$(nproc)"
phase "sanitizers: test suite"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

phase "fuzzers: configure and build build-fuzz with clang"
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers
targets=()
for binary in build-fuzz/fuzz/fuzz_*; do
  [[ -x $binary && -f $binary ]] && targets+=("$(basename "$binary")")
done
targets=("${targets[@]#fuzz_}")

# Each target mutates a copy of its corpus, so the checked-in seeds stay as
# they are; a finding is kept in build-fuzz/findings/.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$repo/build-fuzz/findings"
for name in "${targets[@]}"; do
  phase "fuzzers: fuzz_$name for 30 s"
  mkdir "$work/$name"
  cp "fuzz/corpus/$name/"* "$work/$name/"
  if ! build-fuzz/fuzz/"fuzz_$name" -max_total_time=30 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$name-" "$work/$name" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log"
    mkdir -p "$findings"
    cp "$work/$name"-* "$findings/" 2>/dev/null || true
    echo "fuzz_$name failed; its input is in $findings (replay: build-fuzz/fuzz/fuzz_$name FILE)"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$work/$name.log" || true
done
phase "all tests passed"
