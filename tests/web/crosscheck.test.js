// The page and pelmora-run on the same program files: after the open, the
// assembly and (when it assembled) one start, the page's fields, status line
// and all 8192 memory rows equal what pelmora-run --json reports.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { openPage, useBrowser, engine } = require("./browser");
const d = require("./driver");

const repo = path.resolve(__dirname, "../..");
const runner = process.env.PELMORA_RUN || path.join(repo, "build/src/cli/pelmora-run");

const shared = useBrowser("pelmora-cross-");

// A program of 8192 lines that jumps to its last word, which loads a word
// that runs on through the two register cells and out of the machine.
function runsOffTheEnd() {
  const lines = Array.from({ length: 8192 }, (_, k) => `D${k} 0`);
  lines[0] = "    jump E";
  lines[1] = "P 77";
  lines[2] = "Q 8197";
  lines[5] = "R 20485";
  lines[8191] = "E    load Q";
  return lines.join("\r\n") + "\r\n";
}

function programFiles() {
  const checkedIn = path.join(repo, "tests/batch/programs");
  const files = fs.readdirSync(checkedIn).filter((f) => f.endsWith(".pel"))
    .map((f) => path.join(checkedIn, f));
  const extra = {
    "runs_off_the_end.pel": runsOffTheEnd(),
    "countdown_lf.pel": "Top  load N\n     subtract One\n     store N\n     jump minus Done\n" +
      "     jump Top\nDone stop\nN    70000\nOne  1\n",
  };
  for (const [name, text] of Object.entries(extra)) {
    fs.writeFileSync(path.join(shared.folder, name), text);
    files.push(path.join(shared.folder, name));
  }
  return files;
}

test("the page ends each program as pelmora-run does", async () => {
  const page = await openPage(shared.browser);
  for (const file of programFiles()) {
    const name = path.basename(file);
    let output;
    try {
      output = execFileSync(runner, ["--json", file], { encoding: "utf8" });
    } catch (error) {
      output = error.stdout; // a program that did not stop exits with a status
    }
    const expected = JSON.parse(output);
    await d.click(page, "Button4"); // back to zeros: the page goes on from the last file
    await d.openFile(page, file);
    await d.click(page, "Button4");
    if (expected.outcome !== "assembly-error") await d.click(page, "Button1");

    assert.equal(await d.status(page), expected.status, name);
    assert.equal(await d.value(page, "Edit1"), d.word(expected.accumulator), name);
    assert.equal(await d.value(page, "Edit2"), d.word(expected.programCounter), name);
    const shown = await page.evaluate(() => {
      const rows = [];
      for (let first = 0; first < 8192; first += 16) {
        window.pelmora.scrollBar.setPosition(first);
        rows.push(...document.getElementById("Memo1").value.split("\n"));
      }
      window.pelmora.scrollBar.setPosition(0);
      return rows;
    });
    assert.deepEqual(shown, expected.memory.map((value, address) => d.row(address, value)), name);
  }
  await page.close();
});

// Every case of every exercise, on its model and its wrong solution: the 課題
// view's result and reason are pelmora-run's, the reason followed in the view
// by the words the case set.
// WebKit's driver now and then loses its browser during this test's many
// file uploads and then waits for ever; Chromium and Firefox run it.
test("the 課題 view grades each exercise as pelmora-run --assignment does",
  { skip: engine === "webkit" && "webkit's driver loses its browser over many uploads" }, async () => {
  const examples = path.join(repo, "examples");
  const exercises = fs.readdirSync(examples)
    .filter((name) => fs.existsSync(path.join(examples, name, "assignment.toml")));
  const page = await openPage(shared.browser);
  for (const name of exercises) {
    const assignment = path.join(examples, name, "assignment.toml");
    await d.openAssignment(page, assignment);
    for (const solution of ["model.pel", "wrong.pel"]) {
      const file = path.join(examples, name, solution);
      let output;
      try {
        output = execFileSync(runner, ["--json", "--assignment", assignment, file], { encoding: "utf8" });
      } catch (error) {
        output = error.stdout; // a failed case exits with a status
      }
      const expected = JSON.parse(output).results
        .map((r) => ({ name: r.name, result: r.pass ? "合格" : "不合格", reason: r.reason }));
      await d.openFile(page, file);
      await d.click(page, "AssignmentWindow1_CheckButton1");
      // The view gives one reason a line; pelmora-run's JSON joins them with "; ".
      const rows = (await d.caseRows(page))
        .map((row) => ({ name: row.name, result: row.result, reason: row.reason.split("\n").join("; ") }));
      assert.deepEqual(rows, expected, `${name}/${solution}`);
    }
  }
  await page.close();
});
