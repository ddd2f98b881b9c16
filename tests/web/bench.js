// The page's start command in headless Chromium on the benchmark's countdown
// program (bench/programs.cpp), the reference loop built as WebAssembly on the
// same program in the same page, and the run to the instruction limit with the
// longest pause it leaves the page; then, with 8192 lines, a key and a paste
// in the source pane beside the same in a plain text area of the same style;
// and the 命令サイクル panel: the countdown with it open, one phase drawn
// with 8192 lines, and a slow run's pace with it closed and open.
// Prints one JSON line. Run by scripts/web-bench.sh.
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

// A line break typed in the middle of 8192 lines and a paste of 8192 lines,
// each until the page has drawn it, in the source pane and in a plain text
// area styled as it is; the fastest of the repetitions, in milliseconds.
async function timeLongText(page, count) {
  return page.evaluate(async (repeat) => {
    const pane = document.getElementById("Memo2");
    const plain = document.createElement("textarea");
    const style = getComputedStyle(pane);
    for (const name of ["width", "height", "font", "padding", "border", "white-space", "line-height", "box-sizing"]) {
      plain.style.setProperty(name, style.getPropertyValue(name));
    }
    plain.spellcheck = false;
    document.body.append(plain);
    const drawn = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const text = "A 1\n".repeat(8192);
    const paste = async (area) => {
      area.value = "";
      area.dispatchEvent(new InputEvent("input", { inputType: "deleteContentBackward" }));
      await drawn();
      const began = performance.now();
      area.value = text;
      area.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste" }));
      await drawn();
      return performance.now() - began;
    };
    const key = async (area) => {
      area.focus();
      area.setSelectionRange(4 * 4096, 4 * 4096);
      const began = performance.now();
      document.execCommand("insertText", false, "\n");
      await drawn();
      const took = performance.now() - began;
      document.execCommand("delete");
      await drawn();
      return took;
    };
    const fastest = async (f, area) => {
      let best = Infinity;
      for (let k = 0; k < repeat; ++k) best = Math.min(best, await f(area));
      return best;
    };
    const result = {
      pastePaneMs: await fastest(paste, pane), pastePlainMs: await fastest(paste, plain),
      keyPaneMs: await fastest(key, pane), keyPlainMs: await fastest(key, plain),
    };
    plain.remove();
    return result;
  }, count);
}

// One phase of the cycle panel drawn with 8192 lines assembled, until the
// page has drawn it: the fastest and the slowest, in milliseconds.
async function timeCycle(page, repeat) {
  await d.paste(page, "Memo2", "A   load A\n".repeat(8192));
  await page.evaluate(() => window.pelmora.command("Button4Click"));
  return page.evaluate(async (count) => {
    const drawn = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const button = document.getElementById("CyclePhase1");
    const times = [];
    for (let k = 0; k < count * 4; ++k) {
      const { phase, phases } = window.pelmora.cycle();
      if (phase + 1 >= phases) {
        await window.pelmora.command("Button4Click");
        continue;
      }
      const began = performance.now();
      button.click();
      await drawn();
      times.push(performance.now() - began);
    }
    return { phaseMs: Math.min(...times), slowestPhaseMs: Math.max(...times) };
  }, repeat);
}

// The mean time between a slow run's instructions over two seconds, on the
// countdown program from 0.
async function timeSlowRun(page) {
  await d.type(page, "Memo2", benchProgram("CountdownProgram"));
  await page.evaluate(() => window.pelmora.command("Button4Click"));
  await page.evaluate(() => window.pelmora.command("SlowRun1Click"));
  const mean = await page.evaluate(() => new Promise((resolve) => {
    const field = document.getElementById("Edit2");
    const changes = [];
    let last = field.value;
    const poll = setInterval(() => {
      if (field.value !== last) {
        last = field.value;
        changes.push(performance.now());
      }
    }, 2);
    setTimeout(() => {
      clearInterval(poll);
      resolve((changes.at(-1) - changes[0]) / (changes.length - 1));
    }, 2000);
  }));
  await page.evaluate(() => window.pelmora.command("SlowRun1Click"));
  return mean;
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
    // The countdown again with the cycle panel open: drawn once, at the end.
    await d.type(page, "Memo2", benchProgram("CountdownProgram"));
    await d.choose(page, "Run1", "Cycle1");
    const cycleRuns = [];
    for (let k = 0; k < repetitions; ++k) cycleRuns.push(await timeStart(page));
    const cycle = await timeCycle(page, repetitions);
    await page.click("#CycleClose1");
    const slowClosed = await timeSlowRun(page);
    await d.choose(page, "Run1", "Cycle1");
    const slowOpen = await timeSlowRun(page);
    await page.click("#CycleClose1");
    const longText = await timeLongText(page, repetitions);
    console.log(JSON.stringify({
      longText, cycle, slowRun: { closedMs: slowClosed, openMs: slowOpen },
      countdownCycleOpenMs: Math.min(...cycleRuns), countdownMs: Math.min(...runs), countdownRuns: runs, referenceMs: Math.min(...referenceRuns), countdownStatus, countdownPc, endless,
    }));
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
