// Long programs in the source pane: a paste of a million lines, and the
// address gutter after edits in the middle of a long text, against the
// gutter drawn anew for the same text.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser } = require("./browser");
const d = require("./driver");

const shared = useBrowser();

// The address beside each of the source pane's lines, or null.
async function gutter(page) {
  return page.evaluate(() => [...document.querySelectorAll("#Memo2_Backdrop .line")]
    .map((line) => line.dataset.address ?? null));
}

// The gutter drawn from an empty pane for the pane's present text.
async function drawnAnew(page) {
  const text = await d.value(page, "Memo2");
  await d.paste(page, "Memo2", "");
  await d.paste(page, "Memo2", text);
  return gutter(page);
}

test("a paste of a million lines throws nothing and numbers the lines the assembler reads", async () => {
  const page = await openPage(shared.browser);
  await d.paste(page, "Memo2", "A 1\n".repeat(1000000));
  const picked = await page.evaluate(() => {
    const lines = document.querySelectorAll("#Memo2_Backdrop .line");
    return [lines.length, ...[0, 8191, 8192, 500000, 1000000].map((k) => lines[k].dataset.address ?? null)];
  });
  assert.deepEqual(picked, [1000001, "0000", "8191", null, null, null]);
  // A line break at the top moves every line down a line.
  await page.$eval("#Memo2", (pane) => pane.setSelectionRange(0, 0));
  await page.keyboard.press("Enter");
  const moved = await page.evaluate(() => {
    const lines = document.querySelectorAll("#Memo2_Backdrop .line");
    return [lines.length, ...[1, 8191, 8192, 8193].map((k) => lines[k].dataset.address ?? null)];
  });
  assert.deepEqual(moved, [1000002, "0001", "8191", null, null]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("after edits in the middle of a long text the gutter is the one drawn anew", async () => {
  const page = await openPage(shared.browser);
  const long = Array.from({ length: 9000 }, (_, k) => `L${k} ${k % 7}`).join("\n");
  await d.paste(page, "Memo2", long);
  // Each row: an edit at a line, replacing `remove` characters by `insert`.
  const edits = [
    ["a line break in the middle", 4000, 0, "\n"],
    ["ten lines in the middle", 4000, 0, "X 1\n".repeat(10)],
    ["a joined line", 3000, 1, ""],
    ["lines removed across the last address", 8180, 400, ""],
    ["a line typed into", 100, 0, "Y"],
    ["a long paste near the end", 8990, 0, "Z 2\n".repeat(500)],
  ];
  for (const [what, line, remove, insert] of edits) {
    await page.$eval("#Memo2", (pane, [l, r, i]) => {
      let start = 0;
      for (let k = 0; k < l; ++k) start = pane.value.indexOf("\n", start) + 1;
      // A removal that spans lines removes whole line breaks from `start`.
      let end = start;
      for (let k = 0; k < r; ++k) end = pane.value.indexOf("\n", end) + 1;
      if (r > 0) --end;
      pane.focus();
      pane.setSelectionRange(start, end);
      document.execCommand("insertText", false, i);
    }, [line, remove, insert]);
    const edited = await gutter(page);
    assert.deepEqual(edited, await drawnAnew(page), what);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});
