// The teaching aids against the window's: the next-instruction and error
// line marks, the address gutter, the run menu with its keys, step back,
// run to the cursor's line, the slow run and the instruction list.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { openPage, useBrowser, engine } = require("./browser");
const d = require("./driver");

const shared = useBrowser("pelmora-runmenu-");

// Counts N from 2 down to -1: the loop body is lines 1 to 4, the stop line 5.
const kCountdown = "    load N\nL   subtract One\n    store N\n    jump minus E\n    jump L\nE   stop\nN   2\nOne 1\n";

async function marks(page) {
  return page.evaluate(() => window.pelmora.marks());
}

// Everything step back restores: every cell, the three fields and the status line.
async function state(page) {
  return page.evaluate(() => {
    const machine = window.pelmora.machine();
    const cells = Array.from({ length: 8194 }, (_, k) => machine.cell(k));
    const rows = document.getElementById("Memo1").value;
    const texts = ["Edit1", "Edit2", "Edit3"].map((id) => document.getElementById(id).value);
    return { cells, rows, texts, status: window.pelmora.statusText() };
  });
}

// The lines drawn behind the source pane, each as [index, address or
// null], with the pane scrolled first so that line `from` is at its top.
async function gutter(page, from) {
  return page.evaluate(async (line) => {
    const pane = document.getElementById("Memo2");
    if (line !== undefined) {
      pane.scrollTop = line * 21;
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
    return [...document.querySelectorAll("#Memo2_Backdrop .line")]
      .map((l) => [Number(l.dataset.line), l.dataset.address ?? null]);
  }, from);
}

// The addresses [index, address] of the lines from `first` on, up to `end`.
function numbers(first, end, last = Infinity) {
  return Array.from({ length: end - first }, (_, k) => first + k)
    .map((k) => [k, k <= last ? String(k).padStart(4, "0") : null]);
}

async function cursorTo(page, line) {
  await page.$eval("#Memo2", (pane, l) => {
    let start = 0;
    for (let k = 0; k < l; ++k) start = pane.value.indexOf("\n", start) + 1;
    pane.focus();
    pane.setSelectionRange(start, start);
  }, line);
}

async function runMenu(page, item) {
  await d.choose(page, "Run1", item);
}

async function disabled(page, id) {
  await page.click("#Run1");
  const off = await page.$eval(`#${id}`, (e) => e.disabled);
  await page.keyboard.press("Escape");
  return off;
}

test("the run menu sits between the file and help menus with the window's items and keys", async () => {
  const page = await openPage(shared.browser);
  assert.deepEqual(await page.$$eval(".menubar .menutitle", (t) => t.map((x) => [x.id, x.textContent])),
    [["File1", "ファイル"], ["Run1", "実行"], ["Help1", "ヘルプ"]]);
  assert.deepEqual(await page.$$eval("[aria-labelledby=Run1] > button", (items) => items.map((i) =>
    [i.id, i.firstChild.textContent, i.getAttribute("aria-keyshortcuts")])), [
    ["Assemble1", "アセンブル", "F2 Alt+Shift+G"], ["Start1", "スタート", "F9 Alt+Shift+R"],
    ["Step1", "ステップ", "F8 Alt+Shift+P"], ["StepBack1", "一つ戻る", "Shift+F8 Alt+Shift+O"],
    ["RunToCursor1", "カーソル行まで実行", "F4 Alt+Shift+C"], ["SlowRun1", "ゆっくり実行", "Control+F9 Alt+Shift+W"],
    ["Cycle1", "命令サイクル", null],
  ]);
  assert.deepEqual(await page.$$eval("[aria-labelledby=Help1] > *", (items) => items.map((i) => i.id)),
    ["Guide1", "ClassGrading1", "Instructions1", "N1"]);
  // The keys do the buttons' commands: F2 assembles, F9 starts, F8 steps.
  await page.focus("#Memo2");
  await page.keyboard.press("F2");
  await d.settled(page);
  assert.equal((await d.rows(page))[0], d.row(0, 0x2008));
  await page.keyboard.press("F9");
  await d.settled(page);
  assert.deepEqual([await d.value(page, "Edit1"), await d.value(page, "Edit2")], [d.word(8), d.word(4)]);
  await page.keyboard.press("F2");
  await page.keyboard.press("F8");
  await d.settled(page);
  assert.equal(await d.value(page, "Edit2"), d.word(1));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the marks follow each command, and the source mark goes at an edit", async () => {
  const page = await openPage(shared.browser);
  assert.deepEqual(await marks(page), { memory: [[0, "next"]], source: [] });
  // The next instruction, and the word it reads: load A reads A, at 8.
  const loadA = [[0, "next"], [8, "operand"]];
  await d.click(page, "Button4");
  assert.deepEqual(await marks(page), { memory: loadA, source: loadA });
  await d.click(page, "Button2");
  await d.click(page, "Button2");
  assert.deepEqual(await marks(page), { memory: [[2, "next"]], source: [[2, "next"]] });
  // A typed program counter: 101 is 5, load Zero reading 11; an invalid or
  // out-of-memory one marks nothing.
  const typed = [["101", [[5, "next"], [11, "operand"]]], ["1x", []], ["10000000000000", []], ["", loadA]];
  for (const [text, lines] of typed) {
    await d.type(page, "Edit2", text);
    assert.deepEqual(await marks(page), { memory: lines, source: lines }, text);
  }
  // A patch redraws its row, which is marked as stored; the marks stay.
  await d.type(page, "Edit3", "0000:0010000000001000");
  await d.click(page, "Button6");
  assert.deepEqual(await marks(page), { memory: [...loadA, [0, "stored"]], source: loadA });
  // The memory marks move with the view, and go when their rows are off it.
  // Word 8, A, holds -8, a jump minus, which reads no word.
  await d.type(page, "Edit2", "1000");
  await page.evaluate(() => window.pelmora.scrollBar.setPosition(5));
  assert.deepEqual((await marks(page)).memory, [[3, "next"]]);
  await page.evaluate(() => window.pelmora.scrollBar.setPosition(9));
  assert.deepEqual((await marks(page)).memory, []);
  await page.evaluate(() => window.pelmora.scrollBar.setPosition(0));
  // After an edit the lines need not be the words: only the memory marks
  // stay. Typed back to the text assembled, the source marks are back.
  await page.focus("#Memo2");
  await page.keyboard.type(" ");
  assert.deepEqual(await marks(page), { memory: [[8, "next"], [0, "stored"]], source: [] });
  await page.keyboard.press("Backspace");
  assert.deepEqual((await marks(page)).source, [[8, "next"]]);

  // The address gutter: one four-digit number per program line.
  await d.type(page, "Memo2", "A 1\nB 2\n\nC 3");
  assert.deepEqual(await gutter(page), numbers(0, 4));
  // A line typed in above moves the numbers of the lines below.
  await page.$eval("#Memo2", (pane) => pane.setSelectionRange(0, 0));
  await page.keyboard.type("Z 0");
  await page.keyboard.press("Enter");
  assert.deepEqual(await gutter(page), numbers(0, 5));
  await page.keyboard.press("Backspace");
  assert.deepEqual(await gutter(page), numbers(0, 4));
  // Of a long program only the lines on view are drawn, the last of them
  // cut by the pane's bottom; scrolled, the lines then on view.
  await d.paste(page, "Memo2", "A 1\n".repeat(10001));
  assert.deepEqual(await gutter(page, 0), numbers(0, 16));
  assert.deepEqual(await gutter(page, 4000), numbers(4000, 4016));
  // The last address numbers the last line the assembler reads.
  assert.deepEqual(await gutter(page, 8185), numbers(8185, 8201, 8191));
  assert.deepEqual(await gutter(page, 9990), numbers(9986, 10002, -1));
  // The lines move down past the last address and lose their numbers.
  await page.$eval("#Memo2", (pane) => pane.setSelectionRange(0, 0));
  await page.keyboard.press("Enter");
  assert.deepEqual(await gutter(page, 8185), numbers(8185, 8201, 8191));
  assert.deepEqual(await gutter(page, 9990), numbers(9987, 10003, -1));
  await page.close();
});

test("a line the source pane wraps takes as many rows in the gutter as in the pane", async () => {
  const page = await openPage(shared.browser);
  // Each row: a line's text; the pane's own height for one more such line
  // is what the gutter must give it, whatever the engine's wrapping.
  const lines = [
    ["a short line", "A 1"],
    ["an empty line", ""],
    ["a long ASCII line", "X".repeat(40)],
    ["full-width characters", "あ".repeat(15)],
    ["tabs", "\t\t\t\tA"],
    ["a very long line", "Y".repeat(100)],
  ];
  for (const [what, text] of lines) {
    const measured = await page.evaluate(async (t) => {
      const pane = document.getElementById("Memo2");
      const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
      const heightOf = async (count) => {
        pane.value = Array(count).fill(t).join("\n");
        pane.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste" }));
        pane.scrollTop = 0;
        await frame();
        return pane.scrollHeight;
      };
      const rowHeight = (await heightOf(41)) - (await heightOf(40));
      const drawn = [...document.querySelectorAll("#Memo2_Backdrop .line")]
        .map((line) => [Number(line.dataset.line), line.offsetTop, line.offsetHeight]);
      return { rowHeight, drawn };
    }, text);
    const { rowHeight, drawn } = measured;
    assert.ok(drawn.length > 0 && rowHeight >= 21, what);
    drawn.forEach(([line, top, height], k) => {
      assert.deepEqual([line, top, height], [k, drawn[0][1] + k * rowHeight, rowHeight], what);
    });
  }
  await page.close();
});

// Relative luminance and contrast ratio as WCAG 2 defines them, of "rgb(r, g, b)" texts.
function contrast(first, second) {
  const luminance = (text) => {
    const [r, g, b] = text.match(/\d+/g).slice(0, 3).map((c) => {
      const v = Number(c) / 255;
      return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [dark, light] = [luminance(first), luminance(second)].sort((a, b) => a - b);
  return (light + 0.05) / (dark + 0.05);
}

test("the gutter's numbers stand at least 4.5:1 against its ground", async () => {
  const page = await openPage(shared.browser);
  const { ink, ground } = await page.evaluate(() => {
    const line = document.querySelector("#Memo2_Backdrop .line[data-address]");
    const back = document.getElementById("Memo2_Backdrop");
    return {
      ink: getComputedStyle(line, "::before").color,
      // The gutter is the first stop of the backdrop's gradient.
      ground: getComputedStyle(back).backgroundImage.match(/rgba?\([^)]*\)/)[0],
    };
  });
  assert.ok(contrast(ink, ground) >= 4.5, `${ink} on ${ground}: ${contrast(ink, ground)}`);
  await page.close();
});

test("an assembly error marks its line, puts the cursor at its start and shows it", async () => {
  const page = await openPage(shared.browser);
  const program = Array.from({ length: 40 }, (_, k) => `L${k} ${k}`);
  program[30] = "    load X";
  await d.type(page, "Memo2", program.join("\n") + "\n");
  await page.$eval("#Memo2", (pane) => { pane.scrollTop = 0; });
  await d.click(page, "Button4");
  assert.equal(await d.status(page), "Xはありません : 30");
  assert.deepEqual((await marks(page)).source, [[30, "error"]]);
  const shown = await page.$eval("#Memo2", (pane) => {
    const line = document.querySelector('#Memo2_Backdrop .line[data-line="30"]');
    return {
      focused: document.activeElement === pane,
      cursor: pane.selectionStart,
      onView: line.offsetTop >= pane.scrollTop && line.offsetTop + line.offsetHeight <= pane.scrollTop + pane.clientHeight,
      backdropFollows: document.getElementById("Memo2_Backdrop").scrollTop === pane.scrollTop,
    };
  });
  assert.deepEqual(shown, { focused: true, cursor: program.slice(0, 30).join("\n").length + 1, onView: true,
    backdropFollows: true });
  // The next edit takes the mark away.
  await page.keyboard.type("x");
  assert.deepEqual((await marks(page)).source, []);
  await page.close();
});

test("step back after each kind of command restores everything as it was", async () => {
  const page = await openPage(shared.browser);
  // [command, what is typed before it, the command]
  const commands = [
    ["step", null, () => d.click(page, "Button2")],
    ["start", null, () => d.click(page, "Button1")],
    ["start with an invalid program counter", () => d.type(page, "Edit2", "12"),
      () => d.click(page, "Button1")],
    ["run to the cursor's line", () => cursorTo(page, 3), () => runMenu(page, "RunToCursor1")],
    ["slow run", null, async () => {
      await runMenu(page, "SlowRun1");
      await page.waitForFunction(() => !window.pelmora.slowRunning(), { timeout: 10000 });
    }],
    ["patch", () => d.type(page, "Edit3", "0010:0000000000000101"), () => d.click(page, "Button6")],
  ];
  await d.click(page, "Button4");
  assert.equal(await disabled(page, "StepBack1"), true);
  for (const [name, prepare, run] of commands) {
    await d.click(page, "Button4");
    await d.click(page, "Button2");
    if (prepare) await prepare();
    const before = await state(page);
    await run();
    assert.notDeepEqual(await state(page), before, name);
    assert.equal(await disabled(page, "StepBack1"), false, name);
    await d.chord(page, "Shift", "F8");
    assert.deepEqual(await state(page), before, name);
  }
  // Back over several commands to the assembly, which clears the history.
  await d.click(page, "Button4");
  const assembled = await state(page);
  for (let k = 0; k < 3; ++k) await d.click(page, "Button2");
  await d.click(page, "Button1");
  for (let k = 0; k < 4; ++k) await runMenu(page, "StepBack1");
  assert.deepEqual(await state(page), assembled);
  assert.equal(await disabled(page, "StepBack1"), true);
  await d.click(page, "Button2");
  await d.click(page, "Button4");
  assert.equal(await page.evaluate(() => window.pelmora.historySize()), 0);
  await page.close();
});

test("run to the cursor's line stops there once per round of a loop, then ends as start does", async () => {
  const page = await openPage(shared.browser);
  await d.type(page, "Memo2", kCountdown);
  await d.click(page, "Button4");
  await cursorTo(page, 1);
  const rounds = [];
  for (let k = 0; k < 4; ++k) {
    await page.keyboard.press("F4");
    await d.settled(page);
    rounds.push([await d.value(page, "Edit1"), await d.value(page, "Edit2"), await d.status(page)]);
  }
  const atLine = "カーソル行で停止しました : 1";
  assert.deepEqual(rounds, [
    [d.word(2), d.word(1), atLine], [d.word(1), d.word(1), atLine], [d.word(0), d.word(1), atLine],
    // Out of the loop to the stop: the line's message, which no longer
    // holds, goes.
    [d.word(-1), d.word(5), ""],
  ]);
  // Another command's message stays through a run to a line that stops.
  await d.type(page, "Edit2", d.word(3));
  await page.evaluate(() => { document.getElementById("StatusBar1").textContent = "前のメッセージ"; });
  await runMenu(page, "RunToCursor1");
  assert.deepEqual([await d.value(page, "Edit2"), await d.status(page)], [d.word(5), "前のメッセージ"]);
  // A line the loop never reaches: it runs as start does, to the limit.
  await d.type(page, "Memo2", "L   jump L\n    stop\n");
  await d.click(page, "Button4");
  await cursorTo(page, 1);
  await runMenu(page, "RunToCursor1");
  assert.equal(await d.status(page), "100000000命令を実行しても停止しませんでした");
  // Beyond the last address the item is disabled, and its key does nothing.
  await d.paste(page, "Memo2", "\n".repeat(8192));
  await d.type(page, "Edit2", "");
  assert.equal(await disabled(page, "RunToCursor1"), true);
  await page.focus("#Memo2");
  await page.keyboard.press("F4");
  await d.settled(page);
  assert.equal(await d.value(page, "Edit2"), "");
  await cursorTo(page, 8191);
  assert.equal(await disabled(page, "RunToCursor1"), false);
  await page.close();
});

// Starts a slow run of the assembled sample and waits for its first instruction.
async function slowRunStarted(page) {
  await d.click(page, "Button4");
  await runMenu(page, "SlowRun1");
  assert.equal(await page.$eval("#SlowRun1", (e) => e.getAttribute("aria-checked")), "true");
  await page.waitForFunction(() => document.getElementById("Edit2").value !== "0".repeat(16));
}

// One tick of the slow run, as its timer gives it.
async function tick(page) {
  await page.evaluate(() => window.pelmora.handlers.SlowRunTick());
}

// A stopped slow run has no timer left, and a tick changes nothing.
async function stopsTicking(page) {
  assert.equal(await page.evaluate(() => window.pelmora.slowRunning()), false);
  assert.equal(await page.$eval("#SlowRun1", (e) => e.getAttribute("aria-checked")), "false");
  const before = await state(page);
  await tick(page);
  return before;
}

test("a slow run steps with the marks to the stop, and each way of stopping it stops it", async () => {
  const page = await openPage(shared.browser);
  // To its end, as start ends: eight instructions, the last the stop at 4.
  await slowRunStarted(page);
  const seen = new Set();
  while (await page.evaluate(() => window.pelmora.slowRunning())) {
    const source = JSON.stringify((await marks(page)).source);
    seen.add(source);
    await page.waitForFunction((was) => !window.pelmora.slowRunning()
      || JSON.stringify(window.pelmora.marks().source) !== was, {}, source);
  }
  assert.deepEqual([await d.value(page, "Edit1"), await d.value(page, "Edit2"), await d.status(page)],
    [d.word(8), d.word(4), ""]);
  assert.ok(seen.size >= 4, `the source mark moved through ${[...seen]}`);

  const ways = [
    ["its menu item", () => runMenu(page, "SlowRun1")],
    ["its key", () => d.chord(page, "Control", "F9")],
    ["Escape", () => page.keyboard.press("Escape")],
    ["typing into the accumulator field", async () => { await page.focus("#Edit1"); await page.keyboard.type("1"); }],
    ["typing a program counter", async () => { await page.focus("#Edit2"); await page.keyboard.type("1"); }],
    ["typing a patch", async () => { await page.focus("#Edit3"); await page.keyboard.type("1"); }],
    ["typing in the source", async () => { await page.focus("#Memo2"); await page.keyboard.type("1"); }],
    ["a button, which then does its own command", async () => {
      await d.click(page, "Button6");
      assert.equal((await d.rows(page))[12], d.row(12, 7));
    }],
    // The chooser pauses it; the opened program replaces the one it runs.
    ["opening a file", async () => {
      const file = path.join(shared.folder, "other.pel");
      fs.writeFileSync(file, "A 1\r\n");
      await d.openFile(page, file);
      assert.equal(await d.value(page, "Memo2"), "A 1\n");
    }],
  ];
  const sample = await page.evaluate(() => window.pelmora.core().sampleProgram());
  for (const [name, stop] of ways) {
    await d.type(page, "Edit3", "0012:0000000000000111");
    await d.type(page, "Memo2", sample);
    await slowRunStarted(page);
    await stop();
    const before = await stopsTicking(page);
    assert.deepEqual(await state(page), before, name);
  }

  // A dialog pauses it; it goes on when the dialog closes. The countdown
  // from 1000 runs for minutes, so it still runs when the question comes.
  await d.type(page, "Memo2", kCountdown.replace("N   2", "N   1000"));
  await slowRunStarted(page);
  await page.click("#Help1");
  await page.click("#N1");
  const paused = await state(page);
  await tick(page);
  assert.deepEqual(await state(page), paused);
  await page.click("#Form2_BitBtn1");
  await page.waitForFunction((pc) => document.getElementById("Edit2").value !== pc, {}, paused.texts[1]);
  assert.equal(await page.evaluate(() => window.pelmora.slowRunning()), true);
  // The save question pauses it too; ending the program ends the run.
  await page.click("#Button3");
  await page.waitForSelector("#SaveQuestion[open]");
  const asked = await state(page);
  await tick(page);
  assert.deepEqual(await state(page), asked);
  assert.equal(await page.evaluate(() => window.pelmora.slowRunning()), true);
  await page.click("#SaveQuestion_DontSave");
  await d.settled(page);
  assert.equal(await page.evaluate(() => window.pelmora.slowRunning()), false);
  assert.equal(await page.$eval("#Ended", (e) => e.hidden), false);
  await page.close();
});

test("the instruction list shows the seven instructions from the core and closes by OK", async () => {
  const page = await openPage(shared.browser);
  await page.click("#Help1");
  await page.click("#Instructions1");
  assert.equal(await page.$eval("#FormInstructions", (e) => e.open), true);
  const rows = await page.$$eval("#FormInstructions_Text table:first-of-type tr", (trs) =>
    trs.slice(1).map((tr) => [...tr.cells].slice(0, 3).map((td) => td.textContent)));
  assert.deepEqual(rows, [
    ["load", "1", "0010000000000000"], ["store", "2", "0100000000000000"],
    ["add", "3", "0110000000000000"], ["subtract", "4", "1000000000000000"],
    ["stop", "5", "1010000000000000"], ["jump", "6", "1100000000000000"],
    ["jump minus", "7", "1110000000000000"],
  ]);
  assert.match(await page.$eval("#FormInstructions_Text pre", (e) => e.textContent), /^ {4}load X\n {4}stop\nX {3}5$/);
  await page.click("#FormInstructions_OkButton");
  await d.settled(page);
  assert.equal(await page.$eval("#FormInstructions", (e) => e.open), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("使い方 opens the guide, a page of the site, in a tab of its own and leaves the program as it is",
  { skip: engine === "webkit" && "webkit's driver does not follow new tabs" }, async () => {
  const page = await openPage(shared.browser);
  await page.click("#Memo2");
  await page.keyboard.type("X 1\n");
  const before = await state(page);
  const opened = shared.browser.waitForTarget((t) => t.url().endsWith("/guide-ja.html"), { timeout: 10000 });
  await page.click("#Help1");
  await page.click("#Guide1");
  const guide = await (await opened).page();
  await guide.waitForFunction(() => document.readyState === "complete");
  assert.equal(await guide.title(), "Pelmora 使い方");
  assert.equal(await guide.$eval("html", (e) => e.lang), "ja");
  // Its style sheet and every picture load from the site.
  assert.equal(await guide.evaluate(() => document.styleSheets.length), 1);
  const pictures = await guide.$$eval("img", (imgs) => imgs.map((i) => [i.getAttribute("src"), i.naturalWidth > 0]));
  const written = [...fs.readFileSync(path.join(__dirname, "../../docs/guide-ja.md"), "utf8")
    .matchAll(/!\[[^\]]*\]\(([^)]+)\)/g)].map((m) => [m[1], true]);
  assert.deepEqual(pictures, written);
  assert.equal(await page.$eval("#Help1", (e) => e.getAttribute("aria-expanded")), "false");
  assert.deepEqual(await state(page), before);
  await guide.close();
  assert.deepEqual(page.errors, []);
  await page.close();
});
