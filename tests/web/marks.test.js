// The source pane's look-alike marks (full-width letters, digits and signs,
// the full-width space, tabs), the wrapped rows' mark in the gutter, and
// the status line's hint, as the core gives them.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser } = require("./browser");
const d = require("./driver");

const shared = useBrowser("pelmora-marks-");

// The marks the backdrop draws on each line: [line, kind, text].
async function characterMarks(page) {
  return page.$$eval("#Memo2_Backdrop .line .charmark", (spans) => spans.map((span) => [
    Number(span.closest(".line").dataset.line), span.className.replace("charmark ", ""), span.textContent,
    span.dataset.mark ?? null]));
}

test("look-alike characters are marked where they stand, and only they", async () => {
  const page = await openPage(shared.browser);
  const lines = [
    { text: "    store Ｓｕｍ", marks: [["fullWidth", "Ｓｕｍ"]] },
    { text: "A ５", marks: [["fullWidth", "５"]] },
    { text: "B\u30000", marks: [["fullWidthSpace", "\u3000"]] },
    { text: "C\t0", marks: [["tab", "\t"]] },
    { text: "D 0  合計。ふつうの全角の説明", marks: [] },
    { text: "    load A", marks: [] },
  ];
  await d.paste(page, "Memo2", lines.map((line) => line.text).join("\n"));
  await d.settled(page);
  const expected = lines.flatMap((line, k) => line.marks.map(([kind, text]) => [k, kind, text,
    kind === "tab" ? "→" : null]));
  // The backdrop is drawn at the next frame, which a loaded machine delays.
  await page.waitForFunction((count) => document.querySelectorAll("#Memo2_Backdrop .line .charmark").length >= count,
    { timeout: 10000 }, expected.length);
  assert.deepEqual(await characterMarks(page), expected);
  // The marks leave the text as it was, and the backdrop's text is invisible.
  assert.equal(await d.value(page, "Memo2"), lines.map((line) => line.text).join("\n"));
  assert.equal(await page.$eval("#Memo2_Backdrop", (e) => getComputedStyle(e).color), "rgba(0, 0, 0, 0)");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a wrapped line shows ↪ in the gutter for each row it wraps onto", async () => {
  const page = await openPage(shared.browser);
  await d.paste(page, "Memo2", ["    jump minus Done", "X 0  とても長い説明がこの行の後ろに続いて、ペインの幅を何度も越えていく", "Done stop"].join("\n"));
  await d.settled(page);
  const rows = await page.$$eval("#Memo2_Backdrop .line", (lines) => lines.map((line) => ({
    address: line.dataset.address, wrapped: line.dataset.wrapped ?? "",
    rows: Math.round(line.getBoundingClientRect().height / 21) })));
  for (const row of rows) assert.equal(row.wrapped, "↪\n".repeat(row.rows - 1), JSON.stringify(row));
  assert.ok(rows[1].rows > 1, "the long line wraps");
  assert.deepEqual(rows.map((row) => row.address), ["0000", "0001", "0002"]);
  await page.close();
});

test("the status line's error gets the core's hint as its tooltip and description, the message unchanged", async () => {
  const page = await openPage(shared.browser);
  await d.paste(page, "Memo2", ["    load Ｓｕｍ", "    stop", "Sum 0"].join("\n"));
  await d.click(page, "Button4");
  const status = await d.status(page);
  const hint = await page.evaluate((s) => window.pelmora.machine().statusHint(s), status);
  assert.match(hint, /全角/);
  assert.doesNotMatch(status, /全角/);
  assert.deepEqual(await page.$eval("#StatusBar1", (e) => [e.title,
    document.getElementById(e.getAttribute("aria-describedby")).textContent]), [hint, hint]);
  // A status line without an error has no hint.
  await d.paste(page, "Memo2", ["    load Sum", "    stop", "Sum 0"].join("\n"));
  await d.click(page, "Button4");
  assert.deepEqual(await page.$eval("#StatusBar1", (e) => [e.textContent, e.title]), ["", ""]);
  await page.close();
});
