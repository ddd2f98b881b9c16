// The page's parts that need no browser: the run's slices against a clock
// the test moves, the rows a held arrow moves, line starts, the paths the
// page takes from its address, and the menu keys.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createRunSlices } from "../../../web/src/slices.js";
import { heldRows } from "../../../web/src/scrollbar.js";
import { lineAtOffset, lineStart } from "../../../web/src/lines.js";
import { siteFileName, sitePathUrl } from "../../../web/src/site-paths.js";
import { parseShortcuts, shortcutItem } from "../../../web/src/shortcuts.js";

// A run of `total` instructions where each instruction takes `perInstruction`
// milliseconds of a clock that only the run moves; `tick` is the clock's
// grain (a coarse clock reads a short slice as no time at all).
function fakeRun({ total, perInstruction, tick = 0 }) {
  let time = 0;
  let left = total;
  const slices = [];
  const now = () => (tick > 0 ? Math.floor(time / tick) * tick : time);
  const runSlice = (size) => {
    slices.push(size);
    const done = Math.min(size, left);
    left -= done;
    time += done * perInstruction;
    return left === 0;
  };
  return { now, runSlice, slices, left: () => left, time: () => time };
}

test("slices settle near a millisecond on a slow and a fast machine, and grow under a stopped clock", () => {
  const cases = [
    // 2^14 instructions at a microsecond each take 16 ms: the slice halves
    // until it takes about a millisecond.
    { name: "slow", perInstruction: 0.001, fits: (s) => s >= 1024 && s <= 2048 },
    // At a nanosecond each, the slice doubles until it reads half a millisecond.
    { name: "fast", perInstruction: 0.000001, fits: (s) => s >= 1 << 19 && s <= 1 << 21 },
    // A clock of 100 ms steps reads most slices as no time: the slice grows
    // until one reads as a step, near the largest.
    { name: "coarse clock", perInstruction: 0.000001, tick: 100, fits: (s) => s >= 1 << 24 },
  ];
  for (const { name, perInstruction, tick, fits } of cases) {
    const run = fakeRun({ total: Number.MAX_SAFE_INTEGER, perInstruction, tick });
    const slices = createRunSlices(run.now, run.runSlice);
    for (let k = 0; k < 40; ++k) slices.runFor(10);
    assert.ok(fits(slices.size()), `${name}: ${slices.size()}`);
  }
});

test("a task ends once its time is up, and the run's end ends it at once", () => {
  const run = fakeRun({ total: 100000, perInstruction: 0.001 });
  const slices = createRunSlices(run.now, run.runSlice);
  // 100 s of work: a task of 20 ms stops after its time, within one slice's overrun.
  assert.equal(slices.runFor(20), false);
  assert.ok(run.time() >= 20 && run.time() < 20 + 1 + 16.4, `took ${run.time()} ms`);
  let tasks = 1;
  while (!slices.runFor(10)) ++tasks;
  assert.equal(run.left(), 0);
  assert.ok(tasks > 5, `${tasks} tasks`);
  // The slice size is kept for the next run.
  const kept = slices.size();
  const next = fakeRun({ total: 10, perInstruction: 0.001 });
  const again = createRunSlices(next.now, next.runSlice);
  assert.equal(again.runFor(20), true);
  assert.equal(next.slices.length, 1);
  assert.ok(kept >= 1024);
});

test("a held arrow moves one row for a second, then twice as many each second, up to 64", () => {
  const cases = [[0, 1], [999, 1], [1000, 2], [1999, 2], [2000, 4], [5500, 32], [6000, 64], [60000, 64], [-5, 1]];
  for (const [held, rows] of cases) assert.equal(heldRows(held), rows, `${held} ms`);
});

test("line starts and the line of an offset, with CRLF-free text as the pane holds it", () => {
  const text = "a\nbc\n\ndef";
  const starts = [[0, 0], [1, 2], [2, 5], [3, 6], [4, text.length], [99, text.length]];
  for (const [line, start] of starts) assert.equal(lineStart(text, line), start, `line ${line}`);
  const lines = [[0, 0], [1, 0], [2, 1], [4, 1], [5, 2], [6, 3], [text.length, 3]];
  for (const [offset, line] of lines) assert.equal(lineAtOffset(text, offset), line, `offset ${offset}`);
  assert.equal(lineStart("", 3), 0);
  assert.equal(lineAtOffset("", 0), 0);
});

test("the page takes only relative paths to files under its own folder", () => {
  const page = "https://school.example/pelmora/index.html?assignment=x";
  const taken = [
    ["sum.toml", "https://school.example/pelmora/sum.toml", "sum.toml"],
    ["exercises/sum.toml", "https://school.example/pelmora/exercises/sum.toml", "sum.toml"],
    ["exercises/%E8%AA%B2%E9%A1%8C1.toml", "https://school.example/pelmora/exercises/%E8%AA%B2%E9%A1%8C1.toml", "課題1.toml"],
    ["a/%zz.toml", "https://school.example/pelmora/a/%zz.toml", "%zz.toml"],
    ["./sum.toml", "https://school.example/pelmora/sum.toml", "sum.toml"],
  ];
  for (const [path, href, name] of taken) {
    const url = sitePathUrl(path, page);
    assert.ok(url, path);
    assert.equal(url.href, href, path);
    assert.equal(siteFileName(url), name, path);
  }
  const refused = ["", "/pelmora/sum.toml", "../sum.toml", "a/../../sum.toml", "https://other.example/x.toml",
    "javascript:alert(1)", "//other.example/x.toml", "a\\b.toml", "a%2f..%2fb.toml", "%2e%2e/x.toml",
    "a%5cb.toml", ".", "./"];
  for (const path of refused) assert.equal(sitePathUrl(path, page), null, path);
});

test("a menu key chooses its item: plain keys by key, keys with Alt by code", () => {
  const shortcuts = parseShortcuts([
    { id: "Start1", keys: "F9" },
    { id: "Step1", keys: "F8 Alt+Shift+S" },
    { id: "StepBack1", keys: "Control+F8" },
    { id: "None1", keys: "" },
  ]);
  assert.equal(shortcuts.length, 4);
  const key = (over) => ({ key: "", code: "", altKey: false, shiftKey: false, ctrlKey: false, metaKey: false, ...over });
  const cases = [
    [key({ key: "F9", code: "F9" }), "Start1"],
    [key({ key: "F8", code: "F8" }), "Step1"],
    [key({ key: "F8", code: "F8", ctrlKey: true }), "StepBack1"],
    // Option+Shift+S types "Í" on a Mac: the code still says S.
    [key({ key: "Í", code: "KeyS", altKey: true, shiftKey: true }), "Step1"],
    [key({ key: "S", code: "KeyS", shiftKey: true }), undefined],
    [key({ key: "F9", code: "F9", shiftKey: true }), undefined],
    [key({ key: "F8", code: "F8", metaKey: true }), undefined],
  ];
  for (const [event, id] of cases) assert.equal(shortcutItem(shortcuts, event), id, JSON.stringify(event));
});
