// Long programs in the source pane: a paste of a million lines, and the
// address gutter after edits in the middle of a long text, against the
// gutter drawn anew for the same text.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser } = require("./browser");
const d = require("./driver");

const shared = useBrowser();

// The lines drawn behind the source pane, each as [index, address or
// null, top, height], with the pane scrolled so that line `from` is at its
// top.
async function gutter(page, from) {
  return page.evaluate(async (line) => {
    const pane = document.getElementById("Memo2");
    pane.scrollTop = line * 21;
    await new Promise((resolve) => requestAnimationFrame(resolve));
    return [...document.querySelectorAll("#Memo2_Backdrop .line")]
      .map((l) => [Number(l.dataset.line), l.dataset.address ?? null, l.offsetTop, l.offsetHeight]);
  }, from);
}

// The gutter around line `from`, drawn from an empty pane for the pane's
// present text.
async function drawnAnew(page, from) {
  const text = await d.value(page, "Memo2");
  await d.paste(page, "Memo2", "");
  await d.paste(page, "Memo2", text);
  return gutter(page, from);
}

// [index, address] of the first and last lines drawn.
function ends(drawn) {
  return [drawn[0], drawn[drawn.length - 1]].map(([line, address]) => [line, address]);
}

test("a paste of a million lines throws nothing and numbers the lines the assembler reads", async () => {
  const page = await openPage(shared.browser);
  await d.paste(page, "Memo2", "A 1\n".repeat(1000000));
  // Each row: the line scrolled to the top, and the first and last lines drawn.
  const views = [
    [0, [[0, "0000"], [15, "0015"]]],
    [8180, [[8180, "8180"], [8195, null]]],
    [500000, [[500000, null], [500015, null]]],
    [999980, [[999980, null], [999995, null]]],
  ];
  for (const [line, drawn] of views) assert.deepEqual(ends(await gutter(page, line)), drawn, `line ${line}`);
  // A line break at the top moves every line down a line.
  await page.$eval("#Memo2", (pane) => pane.setSelectionRange(0, 0));
  await page.keyboard.press("Enter");
  assert.deepEqual(ends(await gutter(page, 8180)), [[8180, "8180"], [8195, null]]);
  // Scrolled to its end, the pane shows the last line, now one further.
  assert.deepEqual((await gutter(page, 1000001)).pop().slice(0, 2), [1000001, null]);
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
    ["a line made long enough to wrap", 200, 0, "W".repeat(60)],
    ["a line break above a wrapped line", 200, 0, "\n"],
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
    for (const from of [Math.max(0, line - 8), 8180]) {
      const edited = await gutter(page, from);
      assert.deepEqual(edited, await drawnAnew(page, from), `${what}, from line ${from}`);
    }
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});
