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
const { launch, openPage, engine } = require("./browser");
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

// The plain text area beside the source pane, styled as it is, both on view.
async function addPlainArea(page) {
  await page.evaluate(() => {
    const pane = document.getElementById("Memo2");
    const plain = document.createElement("textarea");
    const style = getComputedStyle(pane);
    for (const name of ["width", "height", "font", "padding", "border", "white-space", "line-height", "box-sizing",
      "color", "background-color"]) {
      plain.style.setProperty(name, style.getPropertyValue(name));
    }
    const rect = pane.getBoundingClientRect();
    plain.style.position = "fixed";
    plain.style.left = `${Math.ceil(document.documentElement.clientWidth - rect.width - 8)}px`;
    plain.style.top = `${Math.round(rect.top)}px`;
    plain.style.zIndex = "10";
    plain.id = "PlainArea";
    plain.spellcheck = false;
    document.body.append(plain);
  });
}

// From a real key event, sent through the browser by the driver, until the
// page has painted what it changed: the key's time stamp (the browser's, as
// it took the key) to a task after the next frame; medians over the
// repetitions, pane and plain text area taken in turn. With 8192 lines, at
// the top, the middle and the end of the text, a character and a line break,
// each taken back by Backspace. In milliseconds.
async function timeKeys(page, count) {
  const lines = ["    load A", "    add   B", "N  store C", "A   -8"];
  const text = Array.from({ length: 8192 }, (_, k) => lines[k % lines.length]).join("\n") + "\n";
  await addPlainArea(page);
  await page.evaluate((t) => {
    for (const id of ["Memo2", "PlainArea"]) {
      const area = document.getElementById(id);
      area.value = t;
      area.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste" }));
    }
    // Armed before each key: resolves with the time from the key's event to
    // a task after the frame that follows it.
    window.nextKeyTime = () => new Promise((resolve) => {
      const onKey = (event) => {
        document.removeEventListener("keydown", onKey, true);
        const began = event.timeStamp;
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now() - began);
          channel.port2.postMessage(0);
        });
      };
      document.addEventListener("keydown", onKey, true);
      window.keyTime = null;
    });
  }, text);
  const median = (values) => {
    const sorted = [...values].sort((x, y) => x - y);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  };
  const press = async (key) => {
    await page.evaluate(() => { window.keyTime = window.nextKeyTime(); });
    await page.keyboard.press(key);
    return page.evaluate(() => window.keyTime);
  };
  const places = { top: 0, middle: text.length >> 1, end: text.length };
  const result = {};
  for (const [place, at] of Object.entries(places)) {
    for (const [what, key] of [["character", "x"], ["line break", "Enter"]]) {
      const times = { pane: [], plain: [] };
      for (let k = 0; k < count; ++k) {
        for (const [name, id] of [["pane", "Memo2"], ["plain", "PlainArea"]]) {
          await page.evaluate((i, a) => {
            const area = document.getElementById(i);
            area.focus();
            area.setSelectionRange(a, a);
          }, id, at);
          times[name].push(await press(key));
          await press("Backspace");
        }
      }
      result[`${place}, ${what}`] = { paneMs: median(times.pane), plainMs: median(times.plain) };
    }
  }
  await page.evaluate(() => document.getElementById("PlainArea").remove());
  return result;
}

// A step, until the page has painted it, with the sample program and with
// 8192 lines in the pane: the median of the repetitions, in milliseconds.
async function timeSteps(page, count) {
  const lines = ["    load A", "    add   B", "    jump 0", "A   -8", "B   5"];
  const long = Array.from({ length: 8192 }, (_, k) => (k < 3 ? lines[k] : k === 3 ? lines[3] : k === 4 ? lines[4]
    : "    0")).join("\n") + "\n";
  const result = {};
  for (const [name, text] of [["sample", null], ["8192 lines", long]]) {
    result[name] = await page.evaluate(async (t, repeat) => {
      const hooks = window.pelmora;
      const pane = document.getElementById("Memo2");
      pane.value = t === null ? hooks.core().sampleProgram() : t;
      pane.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste" }));
      await hooks.command("Button4Click");
      const painted = () => new Promise((resolve) => requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = resolve;
        channel.port2.postMessage(0);
      }));
      const times = [];
      for (let k = 0; k < repeat; ++k) {
        await painted();
        const began = performance.now();
        await hooks.command("Button2Click");
        await painted();
        times.push(performance.now() - began);
      }
      times.sort((x, y) => x - y);
      return times[times.length >> 1];
    }, text, count);
  }
  return result;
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

// The keys and the steps alone, in the engine that PELMORA_ENGINE names; in
// Chromium also at 4x CPU slowdown.
async function keysAndSteps(page) {
  await page.setViewport({ width: 1400, height: 600 });
  const result = { keys: await timeKeys(page, repetitions), steps: await timeSteps(page, repetitions) };
  if (engine === "chromium") {
    const session = await page.createCDPSession();
    await session.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    result.keysSlowed = await timeKeys(page, repetitions);
    result.stepsSlowed = await timeSteps(page, repetitions);
    await session.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  }
  return result;
}

(async () => {
  const browser = await launch();
  try {
    const page = await openPage(browser);
    if (process.argv.includes("--keys")) {
      console.log(JSON.stringify(await keysAndSteps(page)));
      return;
    }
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
    const typing = await keysAndSteps(page);
    console.log(JSON.stringify({
      typing,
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
