// The page's control texts against the core's table, by element id: each
// entry is on its element, no element shows a caption or a name that the
// table does not give it, and the names a screen reader reads are the
// table's.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser, engine } = require("./browser");

const shared = useBrowser();

// What the page shows of each element the table names: its own text
// (without its keys' note and the texts of its child elements), its
// accessible name and keys as attributes, and its keys' note.
function shownTexts(list) {
  return list.map(({ id }) => {
    const element = document.getElementById(id);
    if (!element) return { id, missing: true };
    const own = [...element.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.data);
    return {
      id,
      caption: own.join(""),
      accessibleName: element.getAttribute("aria-label") ?? "",
      pageShortcuts: element.getAttribute("aria-keyshortcuts") ?? "",
      shownShortcuts: element.querySelector(":scope > kbd")?.textContent ?? "",
    };
  });
}

// The elements that show a text of their own or carry a name, outside the
// ones filled by the commands, the message shown when the core cannot load
// and the icons drawn as characters, which a screen reader skips.
function namedElements() {
  const filled = "#LoadFailure, noscript, #StatusBar1, .backdrop, #Memo1_Marks, #Memo2_Marks, "
    + "#FormInstructions_Text, #ErrorDisplay_Text, #CycleView1_Sentence1, #AssignmentWindow1_Title1, "
    + "#AssignmentWindow1_Description1, #AssignmentWindow1_Error1, #AssignmentWindow1_Cases1 thead, "
    + "#AssignmentWindow1_Cases1 tbody";
  return [...document.body.querySelectorAll("*")].filter((element) => {
    if (element.closest(filled) || element.closest("[aria-hidden=true]") || element.localName === "script") {
      return false;
    }
    const own = [...element.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim() !== "");
    return own || element.hasAttribute("aria-label") || element.hasAttribute("aria-keyshortcuts");
  }).map((element) => element.id || element.outerHTML);
}

test("every element the table names shows the table's texts, and no other shows one", async () => {
  const page = await openPage(shared.browser);
  const table = await page.evaluate(() => window.pelmora.core().controlTexts());
  assert.ok(table.some((t) => t.id === "Edit3"), "the table names the main window's controls");
  const expected = table.map(({ id, caption, accessibleName, pageShortcuts, shownShortcuts }) =>
    ({ id, caption, accessibleName, pageShortcuts, shownShortcuts }));
  assert.deepEqual(await page.evaluate(shownTexts, table), expected);
  const ids = new Set(table.map((t) => t.id));
  assert.deepEqual((await page.evaluate(namedElements)).filter((id) => !ids.has(id)), []);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a screen reader reads the table's names for the window's controls",
  { skip: engine === "chromium" ? false : `${engine} lacks the accessibility snapshot` }, async () => {
    const page = await openPage(shared.browser);
    const table = await page.evaluate(() => window.pelmora.core().controlTexts());
    const named = table.filter((t) => t.accessibleName !== "" && !t.id.includes("_"));
    assert.ok(named.length > 0);
    for (const { id, accessibleName } of named) {
      if (await page.$eval(`#${id}`, (e) => e.closest("[hidden]") !== null)) continue;
      const node = await page.accessibility.snapshot({ root: await page.$(`#${id}`), interestingOnly: false });
      assert.equal(node.name, accessibleName, id);
    }
    // Menu items are named by their captions, without their keys.
    await page.click("#Run1");
    const node = await page.accessibility.snapshot({ root: await page.$("#SlowRun1") });
    const slowRun = table.find((t) => t.id === "SlowRun1");
    assert.equal(node.name, slowRun.caption);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
