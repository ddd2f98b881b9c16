// The 命令サイクル panel against the window's: opened from the run menu
// without blocking the page, its phases walked by 段階 and Space with the
// machine changed only by the last one, exactly as ステップ; commands taking
// it back to the fetch; the slow run's phases; one drawing per run; lit
// parts in the highlight colour. And the aids: the operand's and the stored
// words' marks, the source pane following its mark, the tooltips, and the
// instruction list that does not block the page.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser } = require("./browser");
const d = require("./driver");

const shared = useBrowser();

const cycleOf = (page) => page.evaluate(() => window.pelmora.cycle());

// The main window's commands by their keys: the panel may lie over its buttons.
async function key(page, name, modifier) {
  if (modifier) return d.chord(page, modifier, name);
  await page.keyboard.press(name);
  await d.settled(page);
}
const kAssemble = "F2";
const kStep = "F8";
const kStart = "F9";

async function openCycle(page) {
  await d.choose(page, "Run1", "Cycle1");
  assert.equal(await page.$eval("#CycleWindow1", (e) => e.hidden), false);
}

// Every cell, the three fields, the memory view and the status line.
async function state(page) {
  return page.evaluate(() => {
    const machine = window.pelmora.machine();
    const cells = Array.from({ length: 8194 }, (_, k) => machine.cell(k));
    const texts = ["Edit1", "Edit2", "Edit3", "Memo1"].map((id) => document.getElementById(id).value);
    return { cells, texts, status: window.pelmora.statusText() };
  });
}

test("the panel opens from the run menu beside the window, which stays usable", async () => {
  const page = await openPage(shared.browser);
  const items = await page.$$eval("[aria-labelledby=Run1] > button", (b) => b.map((i) => i.id));
  assert.equal(items.at(-1), "Cycle1");
  assert.equal(await page.$eval("#Cycle1", (e) => e.textContent), "命令サイクル");
  await openCycle(page);
  assert.equal(await page.$eval("#CycleWindow1", (e) => e.getAttribute("aria-modal")), "false");
  assert.equal(await page.$eval("#CycleCanvas1", (e) => e.tagName.toLowerCase()), "svg");
  await key(page, kAssemble);
  await key(page, kStep);
  assert.equal(await d.value(page, "Edit2"), d.word(1));
  const cycle = await cycleOf(page);
  assert.equal(cycle.fetchAddress, 1);
  assert.match(await page.$eval("#CycleSentence1", (e) => e.textContent), /1 番地/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The sample: 0 load A, 1 add B, 2 jump minus M, 3 store C, 4 stop, 5 load
// Zero, 6 subtract A, 7 jump N, 8 A = -8, 9 B = 5, 10 C = 3, 11 Zero.
// `steps` steps first, from 0, to set the accumulator.
const situations = [
  ["load", 0, "0"], ["add", 0, "1"], ["jump minus taken", 1, "10"], ["jump minus not taken", 0, "10"],
  ["store", 1, "11"], ["stop", 0, "100"], ["subtract", 0, "110"], ["jump", 0, "111"],
  ["code 0", 0, "1100"], ["program counter cell", 0, "10000000000001"], ["no address", 0, "1x"],
];

test("the phases end in exactly one step, and the sentence describes the panel", async () => {
  const page = await openPage(shared.browser);
  await openCycle(page);
  for (const [name, steps, programCounter] of situations) {
    await key(page, kAssemble);
    for (let k = 0; k < steps; ++k) await key(page, kStep);
    await d.type(page, "Edit2", programCounter);
    const before = await state(page);
    const history = await page.evaluate(() => window.pelmora.historySize());
    const { phases, sentences } = await cycleOf(page);
    assert.ok(phases >= 1, name);
    await page.$eval("#CycleCanvas1", (e) => e.focus());
    for (let k = 0; k < phases; ++k) {
      assert.equal((await cycleOf(page)).phase, k, name);
      assert.equal(await page.$eval("#CycleSentence1", (e) => e.textContent), sentences[k], name);
      assert.equal(await page.$eval("#CycleWindow1", (e) => e.getAttribute("aria-description")), sentences[k]);
      assert.deepEqual(await state(page), before, `${name}: phase ${k} changed the page`);
      await page.keyboard.press(" ");
      await d.settled(page);
    }
    const walked = await state(page);
    assert.equal(await page.evaluate(() => window.pelmora.historySize()), history + 1, name);
    assert.equal((await cycleOf(page)).phase, 0, name);
    // The same as one ステップ from the same state.
    await key(page, kStep, "Shift");
    assert.deepEqual(await state(page), before, `${name}: step back`);
    await key(page, kStep);
    assert.deepEqual(await state(page), walked, `${name}: not as one step`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("space on a button moves a phase, 命令 is one step, and commands go back to the fetch", async () => {
  const page = await openPage(shared.browser);
  await openCycle(page);
  await key(page, kAssemble);
  await d.click(page, "CyclePhase1");
  assert.equal((await cycleOf(page)).phase, 1);
  await page.focus("#CycleInstruction1");
  await page.keyboard.press(" ");
  await d.settled(page);
  assert.equal((await cycleOf(page)).phase, 2);
  assert.equal(await d.value(page, "Edit2"), d.word(0));
  await d.click(page, "CycleInstruction1");
  assert.deepEqual([await d.value(page, "Edit1"), await d.value(page, "Edit2")], [d.word(-8), d.word(1)]);
  assert.deepEqual(await cycleOf(page).then((c) => [c.phase, c.fetchAddress]), [0, 1]);
  const commands = [
    ["step", async () => key(page, kStep), 2],
    ["patch", async () => {
      await d.type(page, "Edit3", "0000:0010000000001001");
      await d.click(page, "Button6");
    }, 2],
    ["step back", async () => key(page, kStep, "Shift"), 2],
    ["typed counter", async () => d.type(page, "Edit2", "101"), 5],
    ["assemble", async () => key(page, kAssemble), 0],
  ];
  for (const [name, run, fetch] of commands) {
    await d.click(page, "CyclePhase1");
    assert.equal((await cycleOf(page)).phase, 1, name);
    await run();
    assert.deepEqual(await cycleOf(page).then((c) => [c.phase, c.fetchAddress]), [0, fetch], name);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a slow run shows each instruction's phases before the next, and a run draws once", async () => {
  const page = await openPage(shared.browser);
  await d.click(page, "Button4");
  const closed = (await cycleOf(page)).describes;
  await d.click(page, "Button1");
  assert.equal((await cycleOf(page)).describes, closed, "drawn while closed");
  await openCycle(page);
  await key(page, kAssemble);
  const open = (await cycleOf(page)).describes;
  await key(page, kStart);
  assert.equal((await cycleOf(page)).describes, open + 1);
  assert.equal((await cycleOf(page)).fetchAddress, 4);

  await key(page, kAssemble);
  await d.choose(page, "Run1", "SlowRun1");
  // The add at 1: all its phases shown while the program counter is 1.
  await page.waitForFunction(() => window.pelmora.cycle().fetchAddress === 1, { polling: "raf" });
  await page.waitForFunction(() => {
    const c = window.pelmora.cycle();
    return c.fetchAddress === 1 && c.phase === c.phases - 1;
  }, { polling: "raf", timeout: 2000 });
  await page.keyboard.press("Escape");
  await d.settled(page);
  assert.equal(await page.evaluate(() => window.pelmora.slowRunning()), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("lit parts take the highlight colour", async () => {
  const page = await openPage(shared.browser);
  await openCycle(page);
  await key(page, kAssemble);
  const fills = () => page.evaluate(() => {
    const probe = document.createElement("span");
    probe.style.color = "Highlight";
    document.body.append(probe);
    const highlight = getComputedStyle(probe).color;
    probe.remove();
    const fill = (part) => getComputedStyle(document.querySelector(`#CycleCanvas1 [data-part=${part}] rect`)).fill;
    return { highlight, programCounter: fill("programCounter"), accumulator: fill("accumulator") };
  });
  // The fetch lights the program counter; the load's execute the accumulator.
  let f = await fills();
  assert.equal(f.programCounter, f.highlight);
  assert.notEqual(f.accumulator, f.highlight);
  await d.click(page, "CyclePhase1");
  await d.click(page, "CyclePhase1");
  f = await fills();
  assert.equal(f.accumulator, f.highlight);
  assert.notEqual(f.programCounter, f.highlight);
  await page.close();
});

test("the operand's and the stored words are marked and described, and the tooltips give decimals", async () => {
  const page = await openPage(shared.browser);
  const marks = () => page.evaluate(() => window.pelmora.marks());
  const described = (id) => page.$eval(`#${id}_Marks`, (e) => e.textContent);
  await d.click(page, "Button4");
  assert.deepEqual((await marks()).memory, [[0, "next"], [8, "operand"]]);
  assert.deepEqual((await marks()).source, [[0, "next"], [8, "operand"]]);
  assert.equal(await described("Memo1"), "次の命令: アドレス 0000、命令が読み書きする語: アドレス 0008");
  assert.equal(await described("Memo2"), "次の命令: 1 行目、命令が読み書きする語: 9 行目");
  // The store at 3 marks word 10 as stored until the next command.
  await d.type(page, "Edit2", "11");
  await d.click(page, "Button2");
  assert.deepEqual((await marks()).memory, [[4, "next"], [10, "stored"]]);
  assert.match(await described("Memo1"), /書き込まれた語: アドレス 0010/);
  await page.evaluate(() => window.pelmora.scrollBar.setPosition(1));
  assert.deepEqual((await marks()).memory, [[3, "next"], [9, "stored"]]);
  await d.click(page, "Button2");
  assert.deepEqual((await marks()).memory, [[3, "next"]]);
  // The memory view's text is as the view writes it.
  const rows = await d.rows(page);
  assert.equal(rows[9], d.row(10, 0));

  await page.evaluate(() => window.pelmora.scrollBar.setPosition(0));
  await d.click(page, "Button4");
  await d.click(page, "Button2");
  assert.equal(await page.$eval("#Edit1", (e) => e.title), "アキュムレータの値: -8（10進数）");
  await d.type(page, "Edit2", "101");
  assert.equal(await page.$eval("#Edit2", (e) => e.title), "この欄は 5 番地と読めます");
  await d.type(page, "Edit2", "1x");
  assert.equal(await page.$eval("#Edit2", (e) => e.title), "この欄は番地として読めません（番地は2進数で書きます）");
  // Each memory row under the pointer.
  const box = await page.$eval("#Memo1", (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + 20, y: r.top, rowHeight: r.height / 16 };
  });
  await page.mouse.move(box.x, box.y + box.rowHeight * 2.5);
  assert.equal(await page.$eval("#Memo1", (e) => e.title), "アドレス 0002: -8187（10進数）、セルの値 57349、jump minus 5 (M)");
  await page.mouse.move(box.x, box.y + box.rowHeight * 9.5);
  assert.equal(await page.$eval("#Memo1", (e) => e.title), "アドレス 0009: 5（10進数）、data 5");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the source pane follows its mark without moving the cursor", async () => {
  const page = await openPage(shared.browser);
  const lines = ["    jump E", ...Array(79).fill("    0"), "E   jump F", "F   stop"];
  await d.paste(page, "Memo2", lines.join("\n") + "\n");
  await d.click(page, "Button4");
  await page.$eval("#Memo2", (e) => { e.setSelectionRange(0, 0); e.scrollTop = 0; });
  const onView = (line) => page.$eval("#Memo2_Backdrop", (back, l) => {
    const pane = document.getElementById("Memo2");
    const element = back.querySelectorAll(".line")[l];
    return element.offsetTop >= pane.scrollTop
      && element.offsetTop + element.offsetHeight <= pane.scrollTop + pane.clientHeight;
  }, line);
  assert.equal(await onView(80), false);
  await d.click(page, "Button2");
  assert.equal(await onView(80), true);
  assert.deepEqual(await page.$eval("#Memo2", (e) => [e.selectionStart, e.selectionEnd]), [0, 0]);
  await page.close();
});

test("the instruction list leaves the page usable and tells how its fields are used", async () => {
  const page = await openPage(shared.browser);
  await d.choose(page, "Help1", "Instructions1");
  assert.equal(await page.$eval("#FormInstructions", (e) => e.open), true);
  assert.equal(await page.$eval("#FormInstructions", (e) => e.matches(":modal")), false);
  const text = await page.$eval("#FormInstructions_Text", (e) => e.textContent);
  for (const part of ["この画面の使い方", "2進数で書きます", "0010:0000000000000011", "開始の番地"]) {
    assert.ok(text.includes(part), part);
  }
  // A command while it is open.
  await d.click(page, "Button4");
  await d.click(page, "Button2");
  assert.equal(await d.value(page, "Edit2"), d.word(1));
  await page.click("#FormInstructions_OkButton");
  await d.settled(page);
  assert.equal(await page.$eval("#FormInstructions", (e) => e.open), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});
