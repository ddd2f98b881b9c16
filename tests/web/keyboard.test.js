// The page by keyboard and for screen readers: the menus' arrow keys, focus
// going back after a menu or a dialog, the letter keys beside the F-keys,
// and the accessible names of dialogs, menu items and marks.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser, chromiumOnly } = require("./browser");
const d = require("./driver");

const shared = useBrowser("pelmora-keyboard-");

async function focused(page) {
  return page.evaluate(() => document.activeElement?.id ?? null);
}

async function expanded(page) {
  return page.$$eval(".menutitle", (titles) => titles.filter((t) => t.getAttribute("aria-expanded") === "true")
    .map((t) => t.id));
}

async function keys(page, ...names) {
  for (const name of names) await page.keyboard.press(name);
}

test("the menus open, move and close by the arrow keys, Home, End, Enter and Escape", async () => {
  const page = await openPage(shared.browser);
  // Each row: keys pressed from the 実行 title with its menu closed, then the
  // focused control and the open menu.
  const cases = [
    [["ArrowDown"], "Assemble1", ["Run1"]],
    [["Enter"], "Assemble1", ["Run1"]],
    [[" "], "Assemble1", ["Run1"]],
    [["ArrowUp"], "Cycle1", ["Run1"]],
    [["ArrowDown", "ArrowDown", "ArrowDown"], "Step1", ["Run1"]],
    // 一つ戻る is disabled before any command, and is passed over.
    [["ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown"], "RunToCursor1", ["Run1"]],
    [["ArrowDown", "End"], "Cycle1", ["Run1"]],
    [["ArrowDown", "End", "Home"], "Assemble1", ["Run1"]],
    [["ArrowDown", "ArrowUp"], "Cycle1", ["Run1"]],
    [["ArrowDown", "ArrowRight"], "Guide1", ["Help1"]],
    [["ArrowDown", "ArrowLeft"], "N4", ["File1"]],
    [["ArrowDown", "ArrowRight", "ArrowRight"], "N4", ["File1"]],
    [["ArrowRight"], "Help1", []],
    [["ArrowLeft"], "File1", []],
    [["ArrowDown", "Escape"], "Run1", []],
    [["ArrowDown", "Escape", "Escape"], "Memo2", []],
  ];
  for (const [pressed, where, open] of cases) {
    await page.focus("#Memo2");
    await page.focus("#Run1");
    await keys(page, ...pressed);
    assert.deepEqual([await focused(page), await expanded(page)], [where, open], pressed.join(" "));
    await page.keyboard.press("Escape");
    await page.keyboard.press("Escape");
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a menu item chosen by Enter does its command and gives focus back, also after its dialog", async () => {
  const page = await openPage(shared.browser);
  await page.focus("#Memo2");
  await page.focus("#Run1");
  await keys(page, "ArrowDown", "Enter");
  await d.settled(page);
  assert.equal((await d.rows(page))[0], d.row(0, 0x2008));
  assert.deepEqual([await focused(page), await expanded(page)], ["Memo2", []]);
  // ヴァージョン情報 by keys, closed by its OK: focus is back in the source pane.
  await page.focus("#Edit1");
  await page.focus("#Help1");
  await keys(page, "ArrowUp", "Enter");
  await page.waitForSelector("#Form2[open]");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.getElementById("Form2").open);
  assert.equal(await focused(page), "Edit1");
  // Chosen by the mouse, the same.
  await page.focus("#Memo2");
  await page.click("#Help1");
  await page.click("#Instructions1");
  await page.waitForSelector("#FormInstructions[open]");
  await page.click("#FormInstructions_OkButton");
  await page.waitForFunction(() => !document.getElementById("FormInstructions").open);
  assert.equal(await focused(page), "Memo2");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("Alt+Shift and a letter does each run command as its F-key does", async () => {
  const page = await openPage(shared.browser);
  const source = () => d.value(page, "Memo2");
  const before = await source();
  await page.focus("#Memo2");
  const press = async (key) => {
    await page.keyboard.down("Alt");
    await page.keyboard.down("Shift");
    await page.keyboard.press(key);
    await page.keyboard.up("Shift");
    await page.keyboard.up("Alt");
    await d.settled(page);
  };
  // Each row: the letter, then what it must have done.
  await press("KeyG");
  assert.equal((await d.rows(page))[0], d.row(0, 0x2008), "G assembles");
  await press("KeyP");
  assert.equal(await d.value(page, "Edit2"), d.word(1), "P steps");
  await press("KeyO");
  assert.equal(await d.value(page, "Edit2"), d.word(0), "O steps back");
  await press("KeyR");
  assert.deepEqual([await d.value(page, "Edit1"), await d.value(page, "Edit2")], [d.word(8), d.word(4)], "R starts");
  // The slow run goes round a jump to itself at 12, so that it still runs
  // when the second W comes, however busy the machine: from the stop, its
  // first tick could end it before.
  await d.type(page, "Edit3", d.row(12, 0xc00c));
  await d.click(page, "Button6");
  await d.type(page, "Edit2", d.word(12));
  await page.focus("#Memo2");
  await press("KeyW");
  assert.equal(await page.$eval("#SlowRun1", (e) => e.getAttribute("aria-checked")), "true", "W runs slowly");
  await press("KeyW");
  assert.equal(await page.$eval("#SlowRun1", (e) => e.getAttribute("aria-checked")), "false", "W stops it");
  // The keys type nothing into the pane they were pressed in.
  assert.equal(await source(), before);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("dialogs, menu items and the marks have the names a screen reader reads",
  { skip: chromiumOnly("the accessibility snapshot") }, async () => {
    const page = await openPage(shared.browser);
    const named = async (selector) => (await page.accessibility.snapshot({ root: await page.$(selector) }))?.name;
    await page.click("#Run1");
    // Each row: an item, its accessible name (without its keys) and its keys.
    for (const [id, name, shortcuts] of [
      ["Assemble1", "アセンブル", "F2 Alt+Shift+G"], ["SlowRun1", "ゆっくり実行", "Control+F9 Alt+Shift+W"],
    ]) {
      assert.equal(await named(`#${id}`), name);
      assert.equal(await page.$eval(`#${id}`, (e) => e.getAttribute("aria-keyshortcuts")), shortcuts);
    }
    await page.keyboard.press("Escape");
    await page.click("#File1");
    assert.equal(await named("#AssignmentCheckMenu1"), "課題の確認");
    await page.keyboard.press("Escape");
    await page.click("#Help1");
    await page.click("#N1");
    await page.waitForSelector("#Form2[open]");
    assert.equal(await named("#Form2"), "ヴァージョン情報");
    await page.click("#Form2_BitBtn1");
    // The marks: the next instruction in both panes, then an error line.
    await d.click(page, "Button4");
    await d.click(page, "Button2");
    const described = (id) => page.$eval(`#${id}`, (e) => document.getElementById(e.getAttribute("aria-describedby"))
      .textContent);
    assert.equal(await described("Memo1"), "次の命令: アドレス 0001、命令が読み書きする語: アドレス 0009");
    assert.equal(await described("Memo2"), "次の命令: 行 0001、命令が読み書きする語: 行 0009");
    await page.$eval("#Memo2", (pane) => { pane.value = "    stop\n    bogus\n"; });
    await d.click(page, "Button4");
    assert.equal(await described("Memo2"), "エラー: 行 0001");
    assert.deepEqual(page.errors, []);
    await page.close();
  });
