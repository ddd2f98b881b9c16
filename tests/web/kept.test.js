// The source text kept between visits: written while the pane changes, at
// most once a second, offered back at the next visit, and cleared by a save
// or a discard; a text over the storage's room is not kept, and said once.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser, pageUrl } = require("./browser");
const d = require("./driver");

const shared = useBrowser();
const kKeptUrl = `${pageUrl}#kept`;
const kTooLarge = "ソースプログラムが大きすぎるため、ブラウザーに残しておけません";

async function kept(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem("pelmora.keptSource")));
}

// Waits until the page has kept the text, or with null cleared it.
async function waitKept(page, text) {
  await page.waitForFunction((t) => {
    const kept = localStorage.getItem("pelmora.keptSource");
    return t === null ? kept === null : kept !== null && JSON.parse(kept).text === t;
  }, { timeout: 5000 }, text);
}

async function restoreShown(page) {
  return page.evaluate(() => document.getElementById("RestoreQuestion").open);
}

test("a changed text is kept and offered at the next visit; 復元 gives it back, 破棄 drops it", async () => {
  const first = await openPage(shared.browser, { beforeLoad: d.recordingSavePicker });
  await d.type(first, "Memo2", "X 1\nY 2\n");
  await waitKept(first, "X 1\nY 2\n");
  assert.deepEqual(await kept(first), { text: "X 1\nY 2\n", name: null, encoding: 0 });
  await first.close();

  // Each row: the answer, then the pane's text and whether it counts as changed.
  const answers = [["Restore", "X 1\nY 2\n", true], ["Discard", null, false]];
  for (const [answer, text, changed] of answers) {
    const page = await openPage(shared.browser, { url: kKeptUrl, beforeLoad: d.recordingSavePicker });
    await page.waitForSelector("#RestoreQuestion[open]");
    assert.deepEqual(await page.$eval("#RestoreQuestion", (q) => [q.querySelector("#RestoreQuestion_Text")
      .textContent, ...[...q.querySelectorAll("button.button")].map((b) => b.textContent)]),
    ["保存されていないソースプログラムがあります。復元しますか?", "復元", "破棄"]);
    await page.click(`#RestoreQuestion_${answer}`);
    await d.settled(page);
    if (text !== null) assert.equal(await d.value(page, "Memo2"), text, answer);
    assert.equal(await page.evaluate(() => window.pelmora.isModified()), changed, answer);
    if (answer === "Discard") assert.equal(await kept(page), null);
    await page.close();
  }
  // Discarded, it is offered no more.
  const page = await openPage(shared.browser, { url: kKeptUrl });
  assert.equal(await restoreShown(page), false);
  await page.close();
});

test("saving, or discarding at the save question, clears the kept text", async () => {
  const page = await openPage(shared.browser, { url: kKeptUrl, beforeLoad: d.recordingSavePicker });
  // Each row: how the text goes, by the menu item and the save question's answer.
  const ways = [["Save1", null], ["N4", "DontSave"], ["N4", "Save"]];
  for (const [item, answer] of ways) {
    const text = `${item} ${answer} 1\n`;
    await d.type(page, "Memo2", text);
    await waitKept(page, text);
    await page.click("#File1");
    await page.click(`#${item}`);
    if (answer) {
      await page.waitForSelector("#SaveQuestion[open]");
      await page.click(`#SaveQuestion_${answer}`);
    }
    await d.settled(page);
    assert.equal(await kept(page), null, `${item} ${answer}`);
  }
  await page.close();
});

test("the text is written at most once a second while it changes", async () => {
  const page = await openPage(shared.browser, {
    beforeLoad: () => {
      window.keptWrites = [];
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (key === "pelmora.keptSource") window.keptWrites.push(performance.now());
        return setItem.call(this, key, value);
      };
    },
  });
  await page.focus("#Memo2");
  const began = Date.now();
  while (Date.now() - began < 2500) await page.keyboard.type("a");
  await waitKept(page, await d.value(page, "Memo2"));
  await new Promise((resolve) => setTimeout(resolve, 1200));
  const writes = await page.evaluate(() => window.keptWrites);
  assert.ok(writes.length >= 2, `${writes.length} writes`);
  for (let k = 1; k < writes.length; ++k) assert.ok(writes[k] - writes[k - 1] >= 990, `${writes}`);
  assert.equal((await kept(page)).text, await d.value(page, "Memo2"));
  await page.close();
});

test("a text over the storage's room is not kept, and the status line says so once", async () => {
  // A storage that holds no more than 1000 characters for the page.
  const page = await openPage(shared.browser, {
    beforeLoad: () => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (value.length > 1000) throw new DOMException("full", "QuotaExceededError");
        return setItem.call(this, key, value);
      };
    },
  });
  await d.type(page, "Memo2", "A 1\n");
  await waitKept(page, "A 1\n");
  await d.paste(page, "Memo2", "A 1\n".repeat(500));
  await waitKept(page, null);
  assert.equal(await d.status(page), kTooLarge);
  // Said once: the next change over the room leaves the status line as it is.
  await d.click(page, "Button4");
  assert.equal(await d.status(page), "");
  await d.paste(page, "Memo2", "B 2\n".repeat(500));
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.equal(await d.status(page), "");
  assert.equal(await kept(page), null);
  // Back within the room, the text is kept again.
  await d.paste(page, "Memo2", "C 3\n");
  await waitKept(page, "C 3\n");
  assert.equal((await kept(page)).text, "C 3\n");
  await page.close();
});
