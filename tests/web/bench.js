// The page's start command in headless Chromium on the benchmark's countdown
// program (bench/programs.cpp), the reference loop built as WebAssembly on the
// same program in the same page, and the run to the instruction limit with the
// longest pause it leaves the page. Prints one JSON line. Run by
// scripts/web-bench.sh.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { launch, openPage } = require("./browser");
const d = require("./driver");

const repetitions = Number(process.env.REPETITIONS || 10);
const reference = path.resolve(__dirname, "../../build-web-test/bench/web/pelmora-reference.js");

// The program's lines as bench/programs.cpp writes them.
function benchProgram(functionName) {
  const source = fs.readFileSync(path.resolve(__dirname, "../../bench/programs.cpp"), "utf8");
  const body = source.slice(source.indexOf(`Lines ${functionName}()`)).split("\n}\n")[0];
  return [...body.matchAll(/u"([^"]*)"/g)].map((m) => m[1]).join("\n") + "\n";
}

async function timeStart(page) {
  return page.evaluate(async () => {
    await window.pelmora.command("Button4Click");
    const began = performance.now();
    await window.pelmora.command("Button1Click");
    return performance.now() - began;
  });
}

(async () => {
  const browser = await launch();
  try {
    const page = await openPage(browser);
    // The reference loop as WebAssembly, beside the page's own core.
    // Loaded by its address: the page's policy allows no inline script.
    await page.addScriptTag({ url: "file://" + reference });
    const referenceRuns = await page.evaluate(async (count) => {
      const module = await createPelmoraReference();
      const runs = [];
      for (let k = 0; k < count; ++k) {
        const began = performance.now();
        module.runCountdown();
        runs.push(performance.now() - began);
      }
      return runs;
    }, repetitions);
    await d.type(page, "Memo2", benchProgram("CountdownProgram"));
    const runs = [];
    for (let k = 0; k < repetitions; ++k) runs.push(await timeStart(page));
    const countdownStatus = await d.status(page);
    const countdownPc = await d.value(page, "Edit2");

    await d.type(page, "Memo2", benchProgram("EndlessProgram"));
    const endless = await page.evaluate(async () => {
      let longest = 0;
      let last = performance.now();
      const ticker = setInterval(() => {
        const now = performance.now();
        longest = Math.max(longest, now - last);
        last = now;
      }, 10);
      await window.pelmora.command("Button4Click");
      const began = performance.now();
      await window.pelmora.command("Button1Click");
      const took = performance.now() - began;
      clearInterval(ticker);
      return { ms: took, longestPauseMs: longest, status: document.getElementById("StatusBar1").textContent };
    });
    console.log(JSON.stringify({
      countdownMs: Math.min(...runs), countdownRuns: runs, referenceMs: Math.min(...referenceRuns), countdownStatus, countdownPc, endless,
    }));
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
