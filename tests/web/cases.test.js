// The cases the window's front_end_cases_test checks too
// (tests/cases/front_end_cases.json): the program counter field, the patch
// field, the 課題 view's rows before and after 確認, and the cycle view's
// phases, so that the page and the window cannot show them differently.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { openPage, useBrowser } = require("./browser");
const d = require("./driver");

const cases = JSON.parse(fs.readFileSync(path.resolve(__dirname, "../cases/front_end_cases.json"), "utf8"));
const shared = useBrowser("pelmora-cases-");

// One page for every case: each starts as the page does, with the sample
// program in the pane, assembled (or the case's program).
async function startWith(page, program) {
  await page.evaluate(() => document.getElementById("Restart").click());
  await d.settled(page);
  if (program !== null) await d.paste(page, "Memo2", program.join("\n"));
  await d.click(page, "Button4");
}

async function nextFrame(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

test("the program counter and patch fields take what the window's take", async () => {
  const page = await openPage(shared.browser);
  for (const { name, field, command, expect } of cases.programCounter) {
    await startWith(page, null);
    await d.type(page, "Edit2", field);
    await page.hover("#Edit2");
    assert.equal(await page.$eval("#Edit2", (e) => e.title), expect.tip, name);
    await d.click(page, command === "start" ? "Button1" : "Button2");
    assert.equal(await d.value(page, "Edit2"), expect.programCounter, name);
    assert.equal(await d.value(page, "Edit1"), expect.accumulator, name);
    assert.equal(await d.status(page), expect.status, name);
  }
  for (const { name, field, expect } of cases.patch) {
    await startWith(page, null);
    await d.type(page, "Edit3", field);
    await d.click(page, "Button6");
    assert.equal(await d.status(page), expect.status, name);
    assert.equal(await d.value(page, "Edit3"), field, name);
    if (expect.address !== null) {
      const first = await page.evaluate(() => window.pelmora.machine().viewPosition());
      assert.equal((await d.rows(page))[expect.address - first], expect.row, name);
    }
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the 課題 view shows each case before and after 確認 as the window does", async () => {
  const page = await openPage(shared.browser);
  for (const [k, { name, assignment, program, before, after }] of cases.assignmentRows.entries()) {
    await startWith(page, null);
    const file = path.join(shared.folder, `assignment-${k}.toml`);
    fs.writeFileSync(file, assignment);
    await d.openAssignment(page, file);
    await d.paste(page, "Memo2", program.join("\n"));
    assert.equal(await page.$eval("#AssignmentWindow1_Caption", (e) => e.textContent), before.caption, name);
    assert.deepEqual(await page.$$eval("#AssignmentWindow1_Cases1 thead th", (ths) => ths.map((th) => th.textContent)),
      before.headings, name);
    const rows = await d.caseRows(page);
    assert.equal(rows.length, before.rows.length, name);
    before.rows.forEach((shown, row) => {
      for (const column of ["name", "sets", "expects"]) assert.equal(rows[row][column], shown[column], `${name}: ${column}`);
      assert.equal(rows[row].points ?? "", shown.points, `${name}: points`);
      if ("toolTip" in shown) assert.equal(rows[row].toolTip, shown.toolTip, `${name}: toolTip`);
    });

    await d.click(page, "AssignmentWindow1_CheckButton1");
    assert.equal(await page.$eval("#AssignmentWindow1_Summary1", (e) => e.textContent), after.summary, name);
    assert.equal(await page.$eval("#AssignmentWindow1_Error1", (e) => e.textContent), after.problem, name);
    const checked = await d.caseRows(page);
    for (const [row, shown] of after.rows.entries()) {
      assert.equal(checked[row].result, shown.result, `${name}: row ${row}`);
      assert.equal(checked[row].reason, shown.reason, `${name}: row ${row}`);
      await page.click(`#AssignmentWindow1_Cases1 tbody tr:nth-child(${row + 1})`);
      assert.equal(await page.$eval("#AssignmentWindow1_LoadButton1", (e) => !e.disabled), shown.canLoad,
        `${name}: row ${row}`);
    }
    if (after.problemLine !== null) {
      await page.click("#AssignmentWindow1_Error1");
      const line = await page.$eval("#Memo2", (e) => e.value.slice(0, e.selectionStart).split("\n").length - 1);
      assert.equal(line, after.problemLine, name);
    }
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the cycle view walks the phases the window walks, and ends in the same step", async () => {
  const page = await openPage(shared.browser);
  for (const { name, program, steps, field, phases, after } of cases.cyclePhases) {
    await startWith(page, program);
    for (let k = 0; k < steps; ++k) await d.click(page, "Button2");
    if (field !== null) await d.type(page, "Edit2", field);
    await d.choose(page, "Run1", "Cycle1");
    assert.equal(await page.evaluate(() => window.pelmora.cyclePhase().count), phases.length, name);
    for (const [k, phase] of phases.entries()) {
      await nextFrame(page);
      const shown = await page.evaluate(() => ({
        heading: document.getElementById("CycleView1_Phase1").textContent,
        sentence: document.getElementById("CycleView1_Sentence1").textContent,
        alu: document.querySelector('#CycleView1_Drawing [data-part="alu"] text.value').textContent,
      }));
      assert.deepEqual(shown, phase, `${name}: phase ${k + 1}`);
      await d.click(page, "CycleView1_PhaseButton1");
    }
    assert.equal(await d.value(page, "Edit2"), after.programCounter, name);
    assert.equal(await d.value(page, "Edit1"), after.accumulator, name);
    // Closed again, so that it covers none of the next case's buttons.
    await d.click(page, "CycleView1_CloseBox");
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});
