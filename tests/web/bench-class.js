// The class page's grading beside pelmora-run's on the same class, in one
// run: 40 files of 50 lines against 10 cases, from a click on 採点する to
// the last row drawn (the worker started as the page loaded), the median of
// the repetitions, also at 4x CPU slowdown; then 1000 files, with the tasks
// of 50 ms or more on the page's main thread. pelmora-run is timed from its
// start to its end, the median of as many runs. Prints one JSON line. Run by
// scripts/web-bench.sh.
"use strict";
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { launch, openPage, site } = require("./browser");

const repetitions = Number(process.env.REPETITIONS || 10);
const runner = process.env.PELMORA_RUN || path.resolve(__dirname, "../../build/src/cli/pelmora-run");

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// A class of `count` files of 50 lines each: the sum program, with a
// wrong one in every fifth file, padded with data lines.
function makeClass(folder, count) {
  const klass = path.join(folder, `class-${count}`);
  fs.mkdirSync(klass, { recursive: true });
  for (let k = 0; k < count; ++k) {
    const lines = ["    load A", k % 5 === 0 ? "    subtract B" : "    add B", "    store Sum", "    stop",
      "A 0", "B 0", "Sum 0"];
    while (lines.length < 50) lines.push(`D${lines.length} ${lines.length}`);
    fs.writeFileSync(path.join(klass, `s${String(k).padStart(4, "0")}.pel`), lines.join("\r\n") + "\r\n");
  }
  return klass;
}

function makeAssignment(folder) {
  const cases = Array.from({ length: 10 }, (_, k) =>
    `[[case]]\nname = "case ${k + 1}"\nset = { A = ${k * 7 - 20}, B = ${k * 3 + 1} }\nexpect = { Sum = ${k * 10 - 19} }\n`);
  const file = path.join(folder, "bench.toml");
  fs.writeFileSync(file, `title = "足し算"\nmax-instructions = 1000\n\n${cases.join("\n")}`);
  return file;
}

function timeRunner(assignment, klass) {
  const times = [];
  for (let k = 0; k < repetitions; ++k) {
    const began = process.hrtime.bigint();
    try {
      execFileSync(runner, ["--assignment", assignment, "--csv", klass], { stdio: "ignore" });
    } catch {
      // The wrong files make it exit with a status.
    }
    times.push(Number(process.hrtime.bigint() - began) / 1e6);
  }
  return median(times);
}

async function loadClass(page, assignment, klass) {
  await (await page.$("#AssignmentInput1")).uploadFile(assignment);
  await page.waitForFunction(() => !document.getElementById("AssignmentShown1").hidden);
  const files = fs.readdirSync(klass).map((name) => path.join(klass, name));
  await (await page.$("#FilesInput1")).uploadFile(...files);
  await page.waitForFunction(() => !document.getElementById("Grade1").disabled);
}

// A click on 採点する until the last row is drawn, as the page marks them;
// with the tasks of 50 ms or more seen meanwhile.
async function timeGrade(page) {
  await page.evaluate(() => {
    window.benchLongTasks = [];
    window.benchObserver = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.benchLongTasks.push(entry.duration);
    });
    window.benchObserver.observe({ type: "longtask" });
  });
  await page.click("#Grade1");
  await page.waitForFunction(() => document.body.dataset.graded === "true", { timeout: 120000 });
  return page.evaluate(() => {
    window.benchObserver.disconnect();
    const [begun] = performance.getEntriesByName("pelmora-grade-begun");
    const [drawn] = performance.getEntriesByName("pelmora-grade-drawn");
    const done = performance.getEntriesByName("pelmora-grade-done").pop();
    return { ms: drawn.startTime - begun.startTime, workerMs: done.startTime - begun.startTime, longTasks: window.benchLongTasks,
      rows: document.querySelectorAll("#ResultsTable1 tbody tr").length };
  });
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pelmora-bench-class-"));
  const browser = await launch();
  try {
    const assignment = makeAssignment(folder);
    const small = makeClass(folder, 40);
    const large = makeClass(folder, 1000);
    const runnerMs = timeRunner(assignment, small);
    const runnerLargeMs = timeRunner(assignment, large);
    const page = await openPage(browser, { url: "file://" + path.join(site, "class.html"), ready: false });
    await page.waitForFunction(() => document.body.dataset.ready === "true");
    await loadClass(page, assignment, small);
    const session = await page.createCDPSession();
    const runs = async () => {
      const times = [];
      for (let k = 0; k < repetitions; ++k) times.push((await timeGrade(page)).ms);
      return median(times);
    };
    const pageMs = await runs();
    await session.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    const slowedMs = await runs();
    await session.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    await page.close();
    const large1 = await openPage(browser, { url: "file://" + path.join(site, "class.html"), ready: false });
    await large1.waitForFunction(() => document.body.dataset.ready === "true");
    await loadClass(large1, assignment, large);
    const thousand = await timeGrade(large1);
    console.log(JSON.stringify({ runnerMs, pageMs, slowedMs, runnerLargeMs, thousand: {
      ms: thousand.ms, workerMs: thousand.workerMs, rows: thousand.rows, longTasks: thousand.longTasks.length,
      longestTaskMs: Math.max(0, ...thousand.longTasks) } }));
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
