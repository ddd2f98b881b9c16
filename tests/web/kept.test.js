// The source text kept between visits: written while the pane changes, at
// most once a second, offered back at the next visit, and cleared by a save
// or a discard; a text over the storage's room is not kept, and said once.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { openPage, useBrowser, pageUrl } = require("./browser");
const d = require("./driver");

const shared = useBrowser();
const kKeptUrl = `${pageUrl}#kept`;
const kTooLarge = "ソースプログラムが大きすぎるため、ブラウザーに残しておけません";

// The text the page's tab keeps, as {text, name, encoding}, or null.
async function kept(page) {
  return page.evaluate(() => {
    const stored = localStorage.getItem(`pelmora.keptSource.${sessionStorage.getItem("pelmora.tabId")}`);
    if (stored === null) return null;
    const { text, name, encoding } = JSON.parse(stored);
    return { text, name, encoding };
  });
}

// Waits until the page's tab has kept the text, or with null cleared it.
async function waitKept(page, text) {
  await page.waitForFunction((t) => {
    const kept = localStorage.getItem(`pelmora.keptSource.${sessionStorage.getItem("pelmora.tabId")}`);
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

test("the 課題 open beside a changed text is kept with it and comes back with it, unchecked", async () => {
  const first = await openPage(shared.browser);
  // A text changed before the 課題 opens is kept again with it.
  await d.type(first, "Memo2", "A 1\n");
  await waitKept(first, "A 1\n");
  await d.openAssignment(first, path.resolve(__dirname, "../../examples/sum/assignment.toml"));
  await first.waitForFunction(() => {
    const kept = localStorage.getItem(`pelmora.keptSource.${sessionStorage.getItem("pelmora.tabId")}`);
    return kept !== null && JSON.parse(kept).assignment?.name === "assignment.toml";
  }, { timeout: 5000 });
  await d.click(first, "AssignmentWindow1_CheckButton1");
  await first.close();

  const page = await openPage(shared.browser, { url: kKeptUrl });
  await page.waitForSelector("#RestoreQuestion[open]");
  await page.click("#RestoreQuestion_Restore");
  await d.settled(page);
  await page.waitForFunction(() => !document.getElementById("AssignmentWindow1").hidden, { timeout: 5000 });
  assert.equal(await d.value(page, "Memo2"), "A 1\n");
  assert.equal(await page.$eval("#AssignmentWindow1_Title1", (e) => e.textContent), "課題1 足し算");
  const rows = await d.caseRows(page);
  assert.deepEqual(rows.map((row) => [row.name, row.result]),
    [["2 + 3", ""], ["負の数", ""], ["同じ数", ""], ["32 ビットで折り返す", ""]]);
  await d.click(page, "AssignmentWindow1_CheckButton1");
  assert.equal(await page.$eval("#AssignmentWindow1_Summary1", (e) => e.textContent), "0/4 ケース合格");
  assert.deepEqual(page.errors, []);
  // The text goes (新規, 保存しない), so that the next test's visit is offered none.
  await page.click("#File1");
  await page.click("#N4");
  await page.waitForSelector("#SaveQuestion[open]");
  await page.click("#SaveQuestion_DontSave");
  await d.settled(page);
  assert.equal(await kept(page), null);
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
        if (key.startsWith("pelmora.keptSource.")) window.keptWrites.push(performance.now());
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

// Every text kept in the browser, by the text: [text, ...] sorted.
async function keptTexts(page) {
  return page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith("pelmora.keptSource"))
    .map((key) => JSON.parse(localStorage.getItem(key)).text).sort());
}

// A tab of the page; after the first of a case, one that finds the texts
// the earlier tabs kept. Without Web Locks the page cannot tell an open
// tab's text from a gone one's.
async function openTab(first, locks) {
  const page = await openPage(shared.browser, {
    url: first ? pageUrl : kKeptUrl,
    beforeLoad: locks ? undefined : () => { delete Navigator.prototype.locks; },
  });
  page.on("dialog", (dialog) => dialog.accept());
  return page;
}

async function typeKept(page, text) {
  await d.type(page, "Memo2", text);
  await waitKept(page, text);
}

async function answerRestore(page, answer) {
  await page.waitForSelector("#RestoreQuestion[open]");
  await page.click(`#RestoreQuestion_${answer}`);
  await d.settled(page);
}

// A tab's renderer crashes: its page ends without pagehide or unload.
async function crash(page) {
  const gone = new Promise((resolve) => page.once("error", resolve));
  const session = await page.createCDPSession();
  session.send("Page.crash").catch(() => {});
  await gone;
}

test("each tab keeps its own text: another tab's discard never drops it, and a gone tab's is offered", async () => {
  // Each row: what is done, and the texts kept in the browser at its end.
  const cases = [
    ["B, opened while A edits, is asked nothing, and its 新規 without saving leaves A's text",
      async () => {
        const a = await openTab(true, true);
        await typeKept(a, "A 1\n");
        const b = await openTab(false, true);
        assert.equal(await restoreShown(b), false);
        await typeKept(b, "B 2\n");
        await b.click("#File1");
        await b.click("#N4");
        await b.waitForSelector("#SaveQuestion[open]");
        await b.click("#SaveQuestion_DontSave");
        await d.settled(b);
        return [a, b];
      }, ["A 1\n"]],
    ["B's 破棄 of a closed tab's text leaves the text of A, still open",
      async () => {
        const a = await openTab(true, true);
        await typeKept(a, "A 1\n");
        const c = await openTab(false, true);
        await typeKept(c, "C 3\n");
        await c.close();
        const b = await openTab(false, true);
        await answerRestore(b, "Discard");
        return [a, b];
      }, ["A 1\n"]],
    ["after A's crash B is offered A's text, and 復元 makes it B's",
      async () => {
        const a = await openTab(true, true);
        await typeKept(a, "A 1\n");
        await crash(a);
        const b = await openTab(false, true);
        await answerRestore(b, "Restore");
        assert.equal(await d.value(b, "Memo2"), "A 1\n");
        await waitKept(b, "A 1\n");
        return [a, b];
      }, ["A 1\n"]],
    ["A reloaded is offered its own text again",
      async () => {
        const a = await openTab(true, true);
        await typeKept(a, "A 1\n");
        await a.goto(kKeptUrl);
        await a.reload();
        await a.waitForFunction(() => document.body.dataset.ready === "true");
        await answerRestore(a, "Restore");
        assert.equal(await d.value(a, "Memo2"), "A 1\n");
        return [a];
      }, ["A 1\n"]],
    ["without Web Locks B is offered A's text, and after B's 破棄 A writes it back",
      async () => {
        const a = await openTab(true, false);
        await typeKept(a, "A 1\n");
        const b = await openTab(false, false);
        await answerRestore(b, "Discard");
        await waitKept(a, "A 1\n");
        return [a, b];
      }, ["A 1\n"]],
  ];
  for (const [what, run, texts] of cases) {
    // The last tab of a case is open at its end.
    const pages = await run();
    const last = pages[pages.length - 1];
    assert.deepEqual(await keptTexts(last), texts, what);
    await last.evaluate(() => localStorage.clear());
    for (const page of pages) if (!page.isClosed()) await page.close();
  }
});

test("a full storage says so and keeps the tab's older text; a text too large is said as before", async () => {
  // A storage of 2000 characters for the page's origin, and a text of
  // another tab's that takes most of it when `other` is set.
  const room = () => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      let used = 0;
      for (const k of Object.keys(this)) if (k !== key) used += k.length + this.getItem(k).length;
      if (used + key.length + value.length > 2000) throw new DOMException("full", "QuotaExceededError");
      return setItem.call(this, key, value);
    };
  };
  const kFull = "ブラウザーの保存領域がいっぱいのため、ソースプログラムを残しておけません";
  // Each row: what fills the storage after the tab kept "A 1", the text
  // then typed, the status line, and the tab's text kept at the end.
  const cases = [
    ["another tab's text", "pelmora.keptSource.other", "X".repeat(1600), "B 2\n".repeat(80), kFull, "A 1\n"],
    ["other data of the site", "other", "X".repeat(1600), "B 2\n".repeat(80), kFull, "A 1\n"],
    ["nothing: the text is too large", null, "", "B 2\n".repeat(600), kTooLarge, null],
  ];
  for (const [what, key, filler, text, status, left] of cases) {
    const page = await openPage(shared.browser, { beforeLoad: room });
    await typeKept(page, "A 1\n");
    if (key) {
      await page.evaluate((k, f) => localStorage.setItem(k, JSON.stringify({ text: f })), key, filler);
    }
    await d.paste(page, "Memo2", text);
    await page.waitForFunction((s) => document.getElementById("StatusBar1").textContent === s, { timeout: 5000 },
      status);
    assert.deepEqual(await kept(page), left === null ? null : { text: left, name: null, encoding: 0 }, what);
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
});
