// The page's start command in headless Chromium on the benchmark's countdown
// program (bench/programs.cpp), the reference loop built as WebAssembly on the
// same program in the same page, and the run to the instruction limit with the
// longest pause it leaves the page; then, with 8192 lines, a key and a paste
// in the source pane beside the same in a plain text area of the same style;
// and the 命令サイクル view's phase, slow run tick and start command.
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

// With the 命令サイクル view open: one phase drawn with 8192 lines
// assembled, until the page has laid it out; a slow run's tick, with its
// phases played after it; and the start command, against the same with the
// view closed. The fastest of the repetitions, in milliseconds.
async function timeCycleView(page, repeat) {
  const lines = "    0\n".repeat(8192);
  return page.evaluate(async (count, text) => {
    const hooks = window.pelmora;
    const drawn = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const fastest = async (f) => {
      let best = Infinity;
      for (let k = 0; k < count; ++k) best = Math.min(best, await f());
      return best;
    };
    const pane = document.getElementById("Memo2");
    const program = pane.value;
    pane.value = text;
    pane.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste" }));
    await hooks.command("Button4Click");
    await hooks.command("Cycle1Click");
    // The command, then the frame's drawing of the panel (between a frame
    // callback asked for before the command and one asked for after it),
    // until it is laid out and its style worked out: the frame then only
    // paints it.
    const panel = document.getElementById("CycleView1");
    const phaseMs = await fastest(async () => {
      await drawn();
      let frameBegan = 0;
      requestAnimationFrame(() => { frameBegan = performance.now(); });
      const began = performance.now();
      await hooks.command("PhaseButton1Click");
      const commandMs = performance.now() - began;
      const drawnMs = await new Promise((resolve) => requestAnimationFrame(() => {
        panel.getBoundingClientRect();
        getComputedStyle(panel.querySelector(".part")).fill;
        resolve(performance.now() - frameBegan);
      }));
      return commandMs + drawnMs;
    });
    await hooks.command("SlowRun1Click");
    const slowTickMs = await fastest(async () => {
      const began = performance.now();
      await hooks.command("SlowRunTick");
      return performance.now() - began;
    });
    await hooks.command("SlowRun1Click");
    // The countdown program, open and then closed.
    pane.value = program;
    pane.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste" }));
    const start = async () => {
      await hooks.command("Button4Click");
      const began = performance.now();
      await hooks.command("Button1Click");
      return performance.now() - began;
    };
    const startOpenMs = await fastest(start);
    document.getElementById("CycleView1_CloseBox").click();
    const startClosedMs = await fastest(start);
    return { phaseMs, slowTickMs, startOpenMs, startClosedMs };
  }, repeat, lines);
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
    const endless = await timeEndless(page);
    // The same on a device six times slower, as Chromium emulates one.
    const session = await page.createCDPSession();
    await session.send("Emulation.setCPUThrottlingRate", { rate: 6 });
    const endlessSlowed = await timeEndless(page);
    await session.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    const longText = await timeLongText(page, repetitions);
    await d.type(page, "Memo2", benchProgram("CountdownProgram"));
    const cycleView = await timeCycleView(page, repetitions);
    console.log(JSON.stringify({
      longText, countdownMs: Math.min(...runs), countdownRuns: runs, referenceMs: Math.min(...referenceRuns), countdownStatus, countdownPc, endless,
      endlessSlowed, cycleView,
    }));
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

// The run to the instruction limit, with the longest pause it leaves the
// page: the longest gap between the ticks of a 10 ms timer, and the tasks of
// 50 ms or more that the browser saw (long tasks: none means that input was
// never kept waiting that long).
async function timeEndless(page) {
  return page.evaluate(async () => {
    // Assembled first, and a moment later the run, as a user clicks them:
    // the pauses are the run's alone.
    await window.pelmora.command("Button4Click");
    await new Promise((resolve) => setTimeout(resolve, 50));
    const longTasks = [];
    const observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longTasks.push(entry.duration);
    });
    observer.observe({ type: "longtask" });
    let longest = 0;
    let last = performance.now();
    const ticker = setInterval(() => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
    }, 10);
    const began = performance.now();
    await window.pelmora.command("Button1Click");
    const took = performance.now() - began;
    clearInterval(ticker);
    await new Promise((resolve) => setTimeout(resolve, 0));
    observer.disconnect();
    return { ms: took, longestPauseMs: longest, longTasks: longTasks.length,
      longestTaskMs: Math.max(0, ...longTasks), status: document.getElementById("StatusBar1").textContent };
  });
}
