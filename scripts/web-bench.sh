#!/usr/bin/env bash
# The page's speed against the native reference loop, in one run: builds the
# test site (build-web-test/) and the native benchmark (build-web-bench/,
# without the window), runs the reference loop on the countdown program of
# bench/programs.cpp (10000000 instructions) and the page's start command on
# the same program in headless Chromium, each REPETITIONS times (10), and the
# reference loop built as WebAssembly in the same page; prints the fastest of
# each, the ratios, and the run to the instruction limit with the longest
# pause it left the page, also at six times CPU slowdown; then real keys in
# the source pane against a plain text area of the same style, and a step,
# as medians (tests/web/bench.js says how they are timed); then the class
# page's grading beside pelmora-run on the same class (tests/web/bench-class.js).
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${REPETITIONS:-10}
scripts/build-web.sh --test >/dev/null
cmake --build build-web-test -j"$(nproc)" --target pelmora_web_reference >/dev/null
cmake --preset web-bench >/dev/null
cmake --build build-web-bench -j"$(nproc)" --target pelmora_bench >/dev/null
scripts/web-node-modules.sh

native=$(mktemp)
trap 'rm -f "$native"' EXIT
build-web-bench/bench/pelmora_bench --benchmark_filter='^Reference/countdown$' \
  --benchmark_repetitions="$repetitions" --benchmark_min_time=0.2 \
  --benchmark_out="$native" --benchmark_out_format=json >/dev/null 2>&1
page=$(cd tests/web && REPETITIONS=$repetitions node bench.js)
cmake --build build -j2 --target pelmora-run >/dev/null
class=$(cd tests/web && REPETITIONS=$repetitions node bench-class.js)

NATIVE="$native" PAGE="$page" CLASS="$class" node -e '
const fs = require("node:fs");
const native = JSON.parse(fs.readFileSync(process.env.NATIVE, "utf8")).benchmarks
  .filter((b) => b.run_type === "iteration").map((b) => b.real_time);
const page = JSON.parse(process.env.PAGE);
const nativeMs = Math.min(...native);
const rate = (ms) => (10000000 / ms / 1000).toFixed(1) + " M instructions/s";
console.log(`reference loop, native:           ${nativeMs.toFixed(2)} ms  ${rate(nativeMs)}`);
console.log(`start command in the page:        ${page.countdownMs.toFixed(2)} ms  ${rate(page.countdownMs)}`);
console.log(`reference loop, WebAssembly:      ${page.referenceMs.toFixed(2)} ms  ${rate(page.referenceMs)}`);
console.log(`ratio to the native loop:         ${(nativeMs / page.countdownMs).toFixed(2)} (at least 0.4 is the aim)`);
console.log(`ratio to the WebAssembly loop:    ${(page.referenceMs / page.countdownMs).toFixed(2)} (at least 0.8 is the aim)`);
const t = page.longText;
console.log(`8192 lines, a key: pane ${t.keyPaneMs.toFixed(1)} ms, plain text area ${t.keyPlainMs.toFixed(1)} ms, ` +
  `${(t.keyPaneMs - t.keyPlainMs).toFixed(1)} ms more (at most 10 is the aim), ratio ${(t.keyPaneMs / t.keyPlainMs).toFixed(2)}`);
for (const [what, keys] of [["", page.typing.keys], [" at 4x", page.typing.keysSlowed]]) {
  for (const [where, k] of Object.entries(keys)) {
    console.log(`real key${what}, ${where}:`.padEnd(34) + `pane ${k.paneMs.toFixed(1)} ms, plain text area ` +
      `${k.plainMs.toFixed(1)} ms (within 10% or 5 ms is the aim)`);
  }
}
const steps = page.typing;
console.log(`a step, sample / 8192 lines:      ${steps.steps.sample.toFixed(1)} / ${steps.steps["8192 lines"].toFixed(1)} ms, ` +
  `at 4x ${steps.stepsSlowed.sample.toFixed(1)} / ${steps.stepsSlowed["8192 lines"].toFixed(1)} ms`);
console.log(`8192 lines, a paste: pane ${t.pastePaneMs.toFixed(1)} ms, plain text area ${t.pastePlainMs.toFixed(1)} ms, ` +
  `${(t.pastePaneMs - t.pastePlainMs).toFixed(1)} ms more (at most 100 is the aim), ratio ${(t.pastePaneMs / t.pastePlainMs).toFixed(2)}`);
console.log(`run to the limit in the page:     ${page.endless.ms.toFixed(0)} ms, ` +
  `longest pause ${page.endless.longestPauseMs.toFixed(0)} ms: ${page.endless.status}`);
console.log(`the same at 6x CPU slowdown:      ${page.endlessSlowed.ms.toFixed(0)} ms, ` +
  `longest pause ${page.endlessSlowed.longestPauseMs.toFixed(0)} ms (under 50 is the aim)`);
for (const [what, run] of [["", page.endless], [" at 6x", page.endlessSlowed]]) {
  console.log(`tasks of 50 ms or more${what}:`.padEnd(34) + `${run.longTasks}` +
    (run.longTasks ? `, the longest ${run.longestTaskMs.toFixed(0)} ms` : ""));
}
const v = page.cycleView;
console.log(`cycle view, one phase at 8192 lines: ${v.phaseMs.toFixed(1)} ms (under 16 is the aim)`);
console.log(`cycle view open, a slow run tick: ${v.slowTickMs.toFixed(1)} ms of its 250 ms`);
console.log(`start command, cycle view open:   ${v.startOpenMs.toFixed(2)} ms, closed ${v.startClosedMs.toFixed(2)} ms, ` +
  `ratio ${(v.startOpenMs / v.startClosedMs).toFixed(3)} (within 5% is the aim)`);
const k = JSON.parse(process.env.CLASS);
const limit = Math.max(5 * k.runnerMs, 50);
console.log(`class of 40 files, pelmora-run:      ${k.runnerMs.toFixed(1)} ms`);
console.log(`class of 40 files, the class page:   ${k.pageMs.toFixed(1)} ms from 採点する to the last row ` +
  `(at most ${limit.toFixed(1)} is the aim), ratio ${(k.pageMs / k.runnerMs).toFixed(2)}`);
console.log(`the same at 4x CPU slowdown:         ${k.slowedMs.toFixed(1)} ms (under 1000 is the aim)`);
console.log(`class of 1000 files, pelmora-run:    ${k.runnerLargeMs.toFixed(1)} ms, the class page ${k.thousand.ms.toFixed(0)} ms ` +
  `(the worker ${k.thousand.workerMs.toFixed(0)} ms), ${k.thousand.rows} rows`);
console.log(`tasks of 50 ms or more, 1000 files:  ${k.thousand.longTasks}` +
  (k.thousand.longTasks ? `, the longest ${k.thousand.longestTaskMs.toFixed(0)} ms (none is the aim)` : ""));
'
