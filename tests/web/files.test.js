// Opening and saving program files through the core's file format, byte for
// byte, and the question before a changed program is lost.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { openPage, useBrowser } = require("./browser");
const d = require("./driver");

const shared = useBrowser("pelmora-files-");

function fileOf(name, bytes) {
  const file = path.join(shared.folder, name);
  fs.writeFileSync(file, Buffer.from(bytes));
  return file;
}

const utf16 = (text, order) => {
  const bytes = [];
  for (const unit of Array.from({ length: text.length }, (_, k) => text.charCodeAt(k))) {
    bytes.push(...(order === "le" ? [unit & 0xff, unit >> 8] : [unit >> 8, unit & 0xff]));
  }
  return bytes;
};
const utf8 = (text) => [...Buffer.from(text, "utf8")];

// "合計 ～ ｱ" and "    load 合計" in code page 932.
const kCp932 = [0x8d, 0x87, 0x8c, 0x76, 0x20, 0x81, 0x60, 0x20, 0xb1, 0x0d, 0x0a,
  ...utf8("    load "), 0x8d, 0x87, 0x8c, 0x76, 0x0d, 0x0a];
const kText = "合計 ～ ｱ\n    load 合計\n";
const kFileText = kText.replace(/\n/g, "\r\n");

const kOpenCases = [
  ["code page 932", "cp932.pel", kCp932, kText, kCp932],
  ["UTF-8 with its mark", "utf8.pel", [0xef, 0xbb, 0xbf, ...utf8(kFileText)], kText, kCp932],
  ["UTF-16 little-endian", "utf16le.pel", [0xff, 0xfe, ...utf16(kFileText, "le")], kText, kCp932],
  ["UTF-16 big-endian", "utf16be.pel", [0xfe, 0xff, ...utf16(kFileText, "be")], kText, kCp932],
  // What code page 932 cannot hold is saved as UTF-8 with its mark.
  ["UTF-8 beyond code page 932", "hangul.pel", [0xef, 0xbb, 0xbf, ...utf8("한글 ～\r\n")],
    "한글 ～\n", [0xef, 0xbb, 0xbf, ...utf8("한글 ～\r\n")]],
  ["lone LF and CR", "breaks.pel", utf8("a 1\nb 2\rc 3"), "a 1\nb 2\nc 3", utf8("a 1\r\nb 2\r\nc 3")],
  // A byte that starts no character becomes U+FFFD, which code page 932
  // cannot hold.
  ["UTF-8 without its mark, read as code page 932", "nomark.pel", utf8("合\r\n"), "蜷\uFFFD\n",
    [0xef, 0xbb, 0xbf, ...utf8("蜷\uFFFD\r\n")]],
  ["empty", "empty.pel", [], "", []],
];

test("opens each encoding and saves code page 932 byte for byte", async () => {
  const page = await openPage(shared.browser, { beforeLoad: d.recordingSavePicker });
  for (const [name, fileName, bytes, text, saved] of kOpenCases) {
    await d.openFile(page, fileOf(fileName, bytes));
    assert.equal(await d.value(page, "Memo2"), text, name);
    assert.equal(await page.evaluate(() => document.activeElement.id), "Memo2", name);
    await d.choose(page, "File1", "Save1");
    const files = await d.savedFiles(page);
    const last = files[files.length - 1];
    assert.equal(last.name, fileName, name);
    assert.deepEqual(last.bytes, saved, name);
  }
  await page.close();
});

test("opening neither assembles nor touches the machine; saving the sample writes 134 bytes", async () => {
  const page = await openPage(shared.browser, { beforeLoad: d.recordingSavePicker });
  await d.choose(page, "File1", "Save1");
  const [sample] = await d.savedFiles(page);
  assert.equal(sample.name, "program.pel");
  assert.equal(sample.bytes.length, 134);
  assert.ok(sample.bytes.every((b) => b < 0x80));

  await d.click(page, "Button4");
  await d.type(page, "Edit2", "x");
  await d.click(page, "Button2");
  const before = [await d.rows(page), await d.status(page), await d.value(page, "Edit1")];
  await d.openFile(page, fileOf("other.pel", utf8("A 1\r\n")));
  assert.deepEqual([await d.rows(page), await d.status(page), await d.value(page, "Edit1")], before);

  // A cancelled save changes nothing; new empties the pane only.
  await page.evaluate(() => { window.cancelNextSave = true; });
  await d.choose(page, "File1", "Save1");
  assert.equal((await d.savedFiles(page)).length, 1);
  await d.choose(page, "File1", "N4");
  assert.equal(await d.value(page, "Memo2"), "");
  assert.deepEqual([await d.rows(page), await d.status(page)], before.slice(0, 2));
  await d.choose(page, "File1", "Save1");
  const files = await d.savedFiles(page);
  assert.deepEqual(files[1], { name: "other.pel", bytes: [] });
  await page.close();
});

test("without a save picker the file is downloaded under the last name", async () => {
  const page = await openPage(shared.browser, { beforeLoad: () => { delete window.showSaveFilePicker; } });
  const downloads = fs.mkdtempSync(path.join(shared.folder, "downloads-"));
  const session = await page.createCDPSession();
  await session.send("Page.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await d.openFile(page, fileOf("down.pel", kCp932));
  await d.type(page, "Memo2", kText + "B 2\n");
  assert.equal(await page.evaluate(() => window.pelmora.isModified()), true);
  await d.choose(page, "File1", "Save1");
  const saved = path.join(downloads, "down.pel");
  for (let k = 0; k < 100 && !fs.existsSync(saved); ++k) await new Promise((r) => setTimeout(r, 50));
  assert.deepEqual([...fs.readFileSync(saved)], [...kCp932, ...utf8("B 2\r\n")]);
  // The download counts as a save: exit asks nothing.
  await d.click(page, "Button3");
  assert.equal(await page.$eval("#Ended", (e) => e.hidden), false);
  assert.equal(await page.$eval("#SaveQuestion", (e) => e.open), false);
  await page.close();
});

async function questionShown(page) {
  return page.$eval("#SaveQuestion", (e) => e.open);
}
async function ended(page) {
  return page.$eval("#Ended", (e) => !e.hidden) && page.$eval("#Form1", (e) => e.hidden);
}

test("exit asks before a changed program is lost, then ends with a way to start again", async () => {
  const page = await openPage(shared.browser, { beforeLoad: d.recordingSavePicker });
  // Unchanged: it ends at once; starting again gives the start-up state.
  await d.click(page, "Button3");
  assert.equal(await questionShown(page), false);
  assert.equal(await ended(page), true);
  await page.click("#Restart");
  assert.equal(await ended(page), false);
  assert.equal(await d.value(page, "Edit1"), d.kZeros);
  assert.equal(await d.status(page), "");

  await d.type(page, "Memo2", "X 1\n");
  await page.click("#Button3");
  assert.equal(await questionShown(page), true);
  assert.equal(await page.$eval("#SaveQuestion_Text", (e) => e.textContent),
    "ソースプログラムは変更されています。保存しますか?");
  assert.deepEqual(await page.$$eval("#SaveQuestion button.button", (b) => b.map((x) => x.textContent)),
    ["保存", "保存しない", "キャンセル"]);
  await page.click("#SaveQuestion_Cancel");
  await d.settled(page);
  assert.equal(await ended(page), false);
  assert.equal(await d.value(page, "Memo2"), "X 1\n");

  // Saving from the question, with the picker cancelled, does not end.
  await page.evaluate(() => { window.cancelNextSave = true; });
  await page.click("#File1");
  await page.click("#N2");
  await page.click("#SaveQuestion_Save");
  await d.settled(page);
  assert.equal(await ended(page), false);
  assert.equal((await d.savedFiles(page)).length, 0);

  await page.click("#File1");
  await page.click("#N2");
  await page.click("#SaveQuestion_Save");
  await d.settled(page);
  assert.equal(await ended(page), true);
  const [saved] = await d.savedFiles(page);
  assert.deepEqual(saved.bytes, utf8("X 1\r\n"));

  await page.click("#Restart");
  await page.focus("#Memo2");
  await page.keyboard.type("Y");
  await page.click("#Button3");
  await page.keyboard.press("Escape");
  await d.settled(page);
  assert.equal(await ended(page), false);
  await page.click("#Button3");
  await page.click("#SaveQuestion_DontSave");
  await d.settled(page);
  assert.equal(await ended(page), true);
  await page.close();
});

test("leaving the page with a changed program brings up the browser's question", async () => {
  const page = await openPage(shared.browser);
  await page.focus("#Memo2");
  await page.keyboard.type("Z 1\n");
  const asked = new Promise((resolve) => page.once("dialog", async (dialog) => {
    resolve(dialog.type());
    await dialog.accept();
  }));
  await page.close({ runBeforeUnload: true });
  assert.equal(await asked, "beforeunload");
});
