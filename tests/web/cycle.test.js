// The 命令サイクル view and the aids beside the main window: the phases
// walked by 段階 and Space, ended by exactly one step; commands taking the
// view back to the fetch; one redraw per run; the slow run's phases; the
// operand's and the stored words' marks; the source pane following its
// mark; the tooltips; and the instruction list, which blocks nothing.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser } = require("./browser");
const d = require("./driver");

const shared = useBrowser();

// What the view shows: the phase, its sentence and the lit parts.
async function cycle(page) {
  return page.evaluate(async () => {
    // The drawing follows at the next frame.
    await new Promise((resolve) => requestAnimationFrame(resolve));
    const lit = [...document.querySelectorAll("#CycleView1_Drawing .lit")]
      .map((e) => e.dataset.part ?? `row ${e.dataset.address}`).filter((name) => name !== undefined);
    return { ...window.pelmora.cyclePhase(), lit,
      sentence: document.getElementById("CycleView1_Sentence1").textContent };
  });
}

// Every cell, the fields, the rows and the status line.
async function state(page) {
  return page.evaluate(() => {
    const machine = window.pelmora.machine();
    const cells = Array.from({ length: 8194 }, (_, k) => machine.cell(k));
    const texts = ["Edit1", "Edit2", "Edit3", "Memo1"].map((id) => document.getElementById(id).value);
    return { cells, texts, status: window.pelmora.statusText(), history: window.pelmora.historySize() };
  });
}

// On a screen wide enough for the view beside the main window.
async function openCycleView(page) {
  await page.setViewport({ width: 1400, height: 800 });
  await d.choose(page, "Run1", "Cycle1");
  assert.equal(await page.$eval("#CycleView1", (e) => e.hidden), false);
}

test("the phases of an instruction end in exactly the step that ステップ takes", async () => {
  const page = await openPage(shared.browser);
  await d.click(page, "Button4");
  await openCycleView(page);
  // The sample's first word: load A, A being -8 at address 8.
  const fetch = await cycle(page);
  assert.equal(fetch.index, 0);
  assert.equal(fetch.count, 4);
  assert.match(fetch.sentence, /^プログラムカウンタの指す 0 番地の語/);
  assert.ok(fetch.lit.includes("programCounter") && fetch.lit.includes("addressBus") && fetch.lit.includes("row 0"));
  assert.equal(await page.evaluate(() => document.activeElement.id), "CycleView1_Canvas1");
  // Space on the drawing, then 段階: the machine stays until the last phase ends.
  const before = await state(page);
  await page.keyboard.press(" ");
  await d.settled(page);
  const decode = await cycle(page);
  assert.equal(decode.index, 1);
  assert.deepEqual(decode.lit.sort(), ["decoder", "instructionAddress", "operationCode"]);
  await d.click(page, "CycleView1_PhaseButton1");
  const execute = await cycle(page);
  assert.equal(execute.sentence, "8 番地の語 1111111111111000 (-8) をアキュムレータに読み込みます");
  assert.ok(execute.lit.includes("row 8") && execute.lit.includes("accumulator"));
  await d.click(page, "CycleView1_PhaseButton1");
  assert.deepEqual(await state(page), before);
  await d.click(page, "CycleView1_PhaseButton1");
  assert.equal((await cycle(page)).index, 0);
  assert.match((await cycle(page)).sentence, /^プログラムカウンタの指す 1 番地の語/);
  // The same as ステップ after 一つ戻る, and so is 命令.
  const phased = await state(page);
  assert.equal(phased.history, before.history + 1);
  await d.choose(page, "Run1", "StepBack1");
  assert.deepEqual(await state(page), before);
  await d.click(page, "Button2");
  assert.deepEqual(await state(page), phased);
  await d.choose(page, "Run1", "StepBack1");
  await d.click(page, "CycleView1_InstructionButton1");
  assert.deepEqual(await state(page), phased);
  await page.close();
});

test("a command or a typed program counter takes the view back to the fetch; a run redraws it once",
  async () => {
    const page = await openPage(shared.browser);
    await d.click(page, "Button4");
    await openCycleView(page);
    for (const action of [() => d.click(page, "Button4"), () => d.type(page, "Edit2", "101")]) {
      await d.click(page, "CycleView1_PhaseButton1");
      await d.click(page, "CycleView1_PhaseButton1");
      assert.equal((await cycle(page)).index, 2);
      await action();
      assert.equal((await cycle(page)).index, 0);
    }
    assert.match((await cycle(page)).sentence, /^プログラムカウンタの指す 5 番地の語/);
    // The sample's loop runs 8 instructions and more; the view is drawn at the end only.
    await d.type(page, "Edit2", "0");
    const drawn = await page.evaluate(() => window.pelmora.cycleDraws());
    await d.click(page, "Button1");
    assert.equal(await page.evaluate(() => window.pelmora.cycleDraws()), drawn + 1);
    assert.match((await cycle(page)).sentence, /^プログラムカウンタの指す 4 番地の語/);
    // Closed by Escape, it gives the focus back; closed, it is not drawn;
    // opened again, it shows the next instruction.
    await page.focus("#Memo2");
    await openCycleView(page);
    await page.keyboard.press("Escape");
    assert.equal(await page.evaluate(() => document.activeElement.id), "Memo2");
    assert.equal(await page.$eval("#CycleView1", (e) => e.hidden), true);
    await d.type(page, "Edit2", "0");
    assert.equal(await page.evaluate(() => window.pelmora.cycleDraws()), drawn + 1);
    await openCycleView(page);
    assert.match((await cycle(page)).sentence, /^プログラムカウンタの指す 0 番地の語/);
    await page.close();
  });

test("the slow run shows each instruction's phases between its ticks", async () => {
  const page = await openPage(shared.browser);
  await d.click(page, "Button4");
  await openCycleView(page);
  await d.choose(page, "Run1", "SlowRun1");
  // Ticked by its own timer, each instruction's later phases come before the next tick.
  await page.waitForFunction(() => window.pelmora.cyclePhase().index === 3, { timeout: 5000 });
  await d.choose(page, "Run1", "SlowRun1");
  assert.equal(await page.evaluate(() => window.pelmora.slowRunning()), false);
  await page.close();
});

test("the words the next instruction uses and the last command stored are marked and named", async () => {
  const page = await openPage(shared.browser);
  const marks = () => page.evaluate(() => window.pelmora.marks());
  const described = () => page.evaluate(() =>
    ["Memo1_Marks", "Memo2_Marks"].map((id) => document.getElementById(id).textContent));
  await d.click(page, "Button4");
  // load A reads A, at address 8 on line 8.
  assert.deepEqual(await marks(page), { memory: [[0, "next"], [8, "operand"]], source: [[0, "next"], [8, "operand"]] });
  assert.deepEqual(await described(), ["次の命令: アドレス 0000、命令が読み書きする語: アドレス 0008",
    "次の命令: 行 0000、命令が読み書きする語: 行 0008"]);
  // The sample's line 3 stores into C, at 10; after it, 10 is the stored word.
  await d.type(page, "Edit2", "11");
  await d.click(page, "Button2");
  assert.deepEqual((await marks(page)).memory, [[4, "next"], [10, "stored"]]);
  assert.match((await described())[0], /書き込まれた語: アドレス 0010$/);
  // Scrolling keeps the stored mark; the next command takes it away.
  await page.evaluate(() => window.pelmora.scrollBar.setPosition(2));
  assert.deepEqual((await marks(page)).memory, [[2, "next"], [8, "stored"]]);
  await d.click(page, "Button2");
  assert.deepEqual((await marks(page)).memory, [[2, "next"]]);
  await page.close();
});

test("the source pane follows the next instruction's line without moving the cursor", async () => {
  const page = await openPage(shared.browser);
  // 300 words to pass over, then a loop that ends at line 302.
  await d.paste(page, "Memo2", `    jump L\n${"    0\n".repeat(300)}L   load L\n    stop\n`);
  await page.$eval("#Memo2", (pane) => pane.setSelectionRange(3, 3));
  await d.click(page, "Button4");
  const scrolled = () => page.$eval("#Memo2", (pane) => [pane.scrollTop, pane.selectionStart]);
  assert.deepEqual(await scrolled(), [0, 3]);
  await d.click(page, "Button2");
  const [top, cursor] = await scrolled();
  assert.ok(top > 200 * 21, `scrolled to ${top}`);
  assert.equal(cursor, 3);
  // Scrolled elsewhere by the user, the pane stays while the line stays.
  await page.$eval("#Memo2", (pane) => { pane.scrollTop = 0; });
  await d.type(page, "Edit3", "0000:0000000000000000");
  await d.click(page, "Button6");
  assert.equal((await scrolled())[0], 0);
  await page.close();
});

test("the accumulator, the program counter and each memory row have tooltips", async () => {
  const page = await openPage(shared.browser);
  await d.click(page, "Button4");
  await d.click(page, "Button2");
  const title = (id) => page.$eval(`#${id}`, (e) => e.title);
  await page.hover("#Edit1");
  assert.equal(await title("Edit1"), "アキュムレータの値: -8（10進数）");
  await d.type(page, "Edit2", "1x");
  await page.hover("#Edit1");
  await page.hover("#Edit2");
  assert.match(await title("Edit2"), /番地として読めません/);
  // Row 8 of the view, half a row below its top.
  const box = await page.$eval("#Memo1", (e) => {
    const r = e.getBoundingClientRect();
    const style = getComputedStyle(e);
    const scale = r.height / e.offsetHeight;
    return { x: r.left + r.width / 2, y: r.top + (e.clientTop + parseFloat(style.paddingTop) + 8.5 * parseFloat(style.lineHeight)) * scale };
  });
  await page.mouse.move(box.x, box.y);
  assert.match(await title("Memo1"), /^アドレス 0008.*-8/);
  await page.close();
});

test("the instruction list blocks nothing, and tells how the window's fields are used", async () => {
  const page = await openPage(shared.browser);
  await page.setViewport({ width: 1400, height: 800 });
  await page.focus("#Button4");
  await d.choose(page, "Help1", "Instructions1");
  assert.equal(await page.$eval("#FormInstructions", (e) => e.open && !e.matches(":modal")), true);
  const headings = await page.$$eval("#FormInstructions_Text h3", (hs) => hs.map((h) => h.textContent));
  assert.equal(headings.at(-1), "この画面の使い方");
  // The main window works while it is open.
  await d.click(page, "Button4");
  await d.click(page, "Button2");
  assert.equal(await d.value(page, "Edit2"), "0000000000000001");
  assert.equal(await page.$eval("#FormInstructions", (e) => e.open), true);
  await page.focus("#FormInstructions_OkButton");
  await page.keyboard.press("Escape");
  assert.equal(await page.$eval("#FormInstructions", (e) => e.open), false);
  await page.close();
});
