// Opening and saving program files through the core's file format, byte for
// byte, and the question before a changed program is lost.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { openPage, useBrowser, chromiumOnly } = require("./browser");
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

const kAsUtf8 = "UTF-8 として開きました。保存は BOM 付き UTF-8 で行います";
const kReplaced = "段落区切り文字を U+FFFD に置き換えました";
const kMark = [0xef, 0xbb, 0xbf];

// [case, file name, bytes, pane text, status note or null, bytes saved]
const kOpenCases = [
  ["code page 932", "cp932.pel", kCp932, kText, null, kCp932],
  ["UTF-8 with its mark", "utf8.pel", [...kMark, ...utf8(kFileText)], kText, null, kCp932],
  ["UTF-16 little-endian", "utf16le.pel", [0xff, 0xfe, ...utf16(kFileText, "le")], kText, null, kCp932],
  ["UTF-16 big-endian", "utf16be.pel", [0xfe, 0xff, ...utf16(kFileText, "be")], kText, null, kCp932],
  // What code page 932 cannot hold is saved as UTF-8 with its mark.
  ["UTF-8 beyond code page 932", "hangul.pel", [...kMark, ...utf8("한글 ～\r\n")],
    "한글 ～\n", null, [...kMark, ...utf8("한글 ～\r\n")]],
  ["lone LF and CR", "breaks.pel", utf8("a 1\nb 2\rc 3"), "a 1\nb 2\nc 3", null, utf8("a 1\r\nb 2\r\nc 3")],
  // Unmarked UTF-8 is read as UTF-8, though its bytes are code page 932 too,
  // and saved back with its mark.
  ["UTF-8 without its mark", "nomark.pel", utf8("答え 値\r\n"), "答え 値\n", kAsUtf8,
    [...kMark, ...utf8("答え 値\r\n")]],
  // A paragraph separator cannot stay inside a line; U+2028 can.
  ["separators replaced", "separator.pel", [...kMark, ...utf8("X 5\u2029  load X\r\n  stop\u2028\r\n")],
    "X 5\uFFFD  load X\n  stop\u2028\n", kReplaced,
    [...kMark, ...utf8("X 5\uFFFD  load X\r\n  stop\u2028\r\n")]],
  ["both notes", "both.pel", utf8("A 1\uFDD0\uFDD1\r\n"), "A 1\uFFFD\uFFFD\n", `${kAsUtf8}。${kReplaced}`,
    [...kMark, ...utf8("A 1\uFFFD\uFFFD\r\n")]],
  ["empty", "empty.pel", [], "", null, []],
];

test("opens each encoding, notes what the reader did, and saves in the encoding it was read in", async () => {
  const page = await openPage(shared.browser, { beforeLoad: d.recordingSavePicker });
  for (const [name, fileName, bytes, text, note, saved] of kOpenCases) {
    // An open without a note leaves the status line as it was.
    await d.type(page, "Edit3", "9999");
    await d.click(page, "Button6");
    const before = await d.status(page);
    await d.openFile(page, fileOf(fileName, bytes));
    assert.equal(await d.value(page, "Memo2"), text, name);
    assert.equal(await d.status(page), note ?? before, name);
    assert.equal(await page.evaluate(() => document.activeElement.id), "Memo2", name);
    assert.equal(await page.evaluate(() => window.pelmora.isModified()), false, name);
    await d.choose(page, "File1", "Save1");
    const files = await d.savedFiles(page);
    const last = files[files.length - 1];
    assert.equal(last.name, fileName, name);
    assert.deepEqual(last.bytes, saved, name);
  }
  // The replaced separator leaves the lines pelmora-run reads, and its message.
  await d.openFile(page, fileOf("separator.pel", kOpenCases[7][2]));
  await d.click(page, "Button4");
  assert.equal(await d.status(page), "Xはありません : 0");
  await page.close();
});

// [case, steps, status at the end]; each step an open of "utf8" (with its
// note) or "cp932" (none), "new", "save:TEXT" after typing TEXT, or "patch",
// which writes a message of its own.
const kSaved = "コードページ 932 では保てない文字があるため、BOM 付き UTF-8 で保存しました";
const kNoteCases = [
  ["the next open clears the open note", ["utf8", "cp932"], ""],
  ["new clears it", ["utf8", "new"], ""],
  ["a save clears it", ["utf8", "save:A 1"], ""],
  ["another message stays", ["utf8", "patch", "cp932"], "メモリー修正のデータが不正です"],
  ["a save as UTF-8 says so", ["save:한"], kSaved],
  ["a half-width pair too", ["save:ﾃｩ"], kSaved],
  ["a code page 932 save says nothing", ["patch", "save:合計"], "メモリー修正のデータが不正です"],
  ["new clears the save note", ["save:한", "new"], ""],
];

test("a file note belongs to the open or save that wrote it", async () => {
  for (const [name, steps, status] of kNoteCases) {
    const page = await openPage(shared.browser, { beforeLoad: d.recordingSavePicker });
    for (const step of steps) {
      if (step === "utf8") await d.openFile(page, fileOf("note-utf8.pel", utf8("値 5\n")));
      if (step === "cp932") await d.openFile(page, fileOf("note-cp932.pel", kCp932));
      if (step === "new") await d.choose(page, "File1", "N4");
      if (step === "patch") {
        await d.type(page, "Edit3", "x");
        await d.click(page, "Button6");
      }
      if (step.startsWith("save:")) {
        await d.type(page, "Memo2", step.slice(5));
        await d.choose(page, "File1", "Save1");
      }
    }
    assert.equal(await d.status(page), status, name);
    await page.close();
  }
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

test("without a save picker the page asks for the name, the last one given, and the file is downloaded under it",
  { skip: chromiumOnly("a download folder set by the test") }, async () => {
  const page = await openPage(shared.browser, { beforeLoad: () => { delete window.showSaveFilePicker; } });
  const downloads = fs.mkdtempSync(path.join(shared.folder, "downloads-"));
  const session = await page.createCDPSession();
  await session.send("Page.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await d.openFile(page, fileOf("down.pel", kCp932));
  await d.type(page, "Memo2", kText + "B 2\n");
  assert.equal(await page.evaluate(() => window.pelmora.isModified()), true);
  const asked = () => page.$eval("#SaveNameQuestion_Name", (e) => [e.closest("dialog").open, e.value,
    e.value.slice(e.selectionStart, e.selectionEnd), document.activeElement === e]);
  // Cancelled, nothing is saved.
  await page.click("#File1");
  await page.click("#Save1");
  assert.deepEqual(await asked(), [true, "down.pel", "down", true]);
  await page.click("#SaveNameQuestion_Cancel");
  await d.settled(page);
  assert.equal(await page.evaluate(() => window.pelmora.isModified()), true);
  // Saved under the name typed over the stem; the next save offers it.
  await page.click("#File1");
  await page.click("#Save1");
  await page.keyboard.type("renamed");
  await page.keyboard.press("Enter");
  await d.settled(page);
  const saved = path.join(downloads, "renamed.pel");
  for (let k = 0; k < 100 && !fs.existsSync(saved); ++k) await new Promise((r) => setTimeout(r, 50));
  assert.deepEqual([...fs.readFileSync(saved)], [...kCp932, ...utf8("B 2\r\n")]);
  await d.type(page, "Memo2", kText);
  await page.click("#File1");
  await page.click("#Save1");
  assert.deepEqual(await asked(), [true, "renamed.pel", "renamed", true]);
  await page.click("#SaveNameQuestion_Save");
  await d.settled(page);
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

// [command, answer, what the save does, the command goes on]
const kQuestionCases = [
  ["N4", "Save", "saves", true], ["N4", "DontSave", null, true], ["N4", "Cancel", null, false],
  ["N4", "Save", "is cancelled", false], ["N4", "Save", "fails", false],
  ["Open1", "Save", "saves", true], ["Open1", "DontSave", null, true],
  ["Open1", "Cancel", null, false], ["Open1", "Save", "is cancelled", false],
  ["Open1", "Save", "fails", false],
];

test("new and open ask before a changed program is lost, and go on only when it may be",
  { skip: chromiumOnly("a way to see whether the file chooser was shown") }, async () => {
  const page = await openPage(shared.browser, { beforeLoad: d.recordingSavePicker });
  const opened = fileOf("opened.pel", utf8("B 2\r\n"));
  for (const [item, answer, save, goesOn] of kQuestionCases) {
    const name = `${item} ${answer} ${save}`;
    await d.type(page, "Memo2", "X 1\n");
    const savesBefore = (await d.savedFiles(page)).length;
    const readBefore = await page.evaluate(() => window.pelmora.filesRead());
    const chooser = item === "Open1" ? page.waitForFileChooser({ timeout: 1500 }).catch(() => null) : null;
    await page.click("#File1");
    await page.click(`#${item}`);
    assert.equal(await questionShown(page), true, name);
    await page.evaluate((how) => {
      window.cancelNextSave = how === "is cancelled";
      window.failNextSave = how === "fails";
    }, save);
    await page.click(`#SaveQuestion_${answer}`);
    if (save === "fails") {
      await page.waitForSelector("#ErrorDisplay[open]");
      await page.click("#ErrorDisplay_OK");
    }
    if (item === "Open1") {
      const shown = await chooser;
      assert.equal(shown !== null, goesOn, name);
      if (shown) {
        await shown.accept([opened]);
        await page.waitForFunction((count) => window.pelmora.filesRead() > count, {}, readBefore);
      }
    }
    await d.settled(page);
    assert.equal(await d.value(page, "Memo2"), goesOn ? (item === "N4" ? "" : "B 2\n") : "X 1\n", name);
    assert.equal(await page.evaluate(() => window.pelmora.isModified()), !goesOn, name);
    const saves = await d.savedFiles(page);
    assert.equal(saves.length, savesBefore + (save === "saves" ? 1 : 0), name);
    if (save === "saves") assert.deepEqual(saves[saves.length - 1].bytes, utf8("X 1\r\n"), name);
  }
  // Typed back to what was opened, the pane is unchanged: nothing asks.
  await d.type(page, "Memo2", "B 2\n");
  await d.choose(page, "File1", "N4");
  assert.equal(await questionShown(page), false);
  assert.equal(await d.value(page, "Memo2"), "");
  await page.close();
});

test("a file over the size limit, or over what the pane lays out, is refused before it is read", async () => {
  const page = await openPage(shared.browser);
  const pane = await d.value(page, "Memo2");
  // Each row: the file's size, and the message. The pane would take minutes
  // to lay out a file of the core's limit.
  const cases = [
    [64 * 1024 * 1024 + 1, "ファイル「large.pel」を開けません: ファイルが大きすぎます"],
    [64 * 1024 * 1024, "ファイル「large.pel」を開けません: このページでは 4 MB を超えるファイルは開けません"],
    [4 * 1024 * 1024 + 1, "ファイル「large.pel」を開けません: このページでは 4 MB を超えるファイルは開けません"],
  ];
  for (const [size, message] of cases) {
    const file = path.join(shared.folder, "large.pel");
    fs.writeFileSync(file, "");
    fs.truncateSync(file, size);  // sparse
    // The error display holds the open command until it is closed.
    await d.chooseFile(page, file);
    await page.waitForSelector("#ErrorDisplay[open]");
    const shown = await page.$eval("#ErrorDisplay_Text", (e) => e.innerText);
    assert.equal(shown, message, String(size));
    await page.click("#ErrorDisplay_OK");
    await d.settled(page);
    assert.equal(await d.value(page, "Memo2"), pane);
  }
  await page.close();
});

test("the error display shows a file name as plain text", async () => {
  const page = await openPage(shared.browser, { beforeLoad: d.recordingSavePicker });
  await d.openFile(page, fileOf("<b>q&amp;.txt", utf8("A 1\r\n")));
  await page.evaluate(() => { window.failNextSave = true; });
  await page.click("#File1");
  await page.click("#Save1");
  await page.waitForSelector("#ErrorDisplay[open]");
  const shown = await page.$eval("#ErrorDisplay_Text", (e) => [e.childElementCount, e.innerText]);
  assert.equal(shown[0], 0);
  assert.match(shown[1], /^ファイル「<b>q&amp;\.txt」を保存できません: /);
  await page.click("#ErrorDisplay_OK");
  await d.settled(page);
  await page.close();
});

test("leaving the page with a changed program brings up the browser's question",
  { skip: chromiumOnly("the leave-page question's event") }, async () => {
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

// [case, file name, size or bytes, the question or null, the answers given]
// A large file is only declined: its text would take long to lay out.
const kUnlikelyCases = [
  ["a large file", "large.bin", 3 * 1024 * 1024,
    "ファイル「large.bin」は 3.0 MB あり、プログラムではないかもしれません。開きますか?", ["Cancel"]],
  ["a file as large as the pane takes", "most.bin", 4 * 1024 * 1024,
    "ファイル「most.bin」は 4.0 MB あり、プログラムではないかもしれません。開きますか?", ["Cancel"]],
  ["NUL bytes", "nul.bin", [0x7f, 0x45, 0x4c, 0x46, 0, 1, 0x0d, 0x0a],
    "ファイル「nul.bin」は NUL バイトを含み、プログラムではないかもしれません。開きますか?", ["Cancel", "Open"]],
  ["UTF-16, whose zero bytes are no NUL", "utf16.pel", [0xff, 0xfe, ...utf16("A 1\r\n", "le")], null, [null]],
];

test("a file that may not be a program is asked about before it goes into the pane", async () => {
  const page = await openPage(shared.browser);
  for (const [what, name, content, question, answers] of kUnlikelyCases) {
    const file = path.join(shared.folder, name);
    if (typeof content === "number") {
      fs.writeFileSync(file, "A 1\r\n");
      fs.truncateSync(file, content);
    } else {
      fs.writeFileSync(file, Buffer.from(content));
    }
    for (const answer of answers) {
      const pane = await d.value(page, "Memo2");
      const before = await page.evaluate(() => window.pelmora.filesRead());
      await d.chooseFile(page, file);
      if (answer !== null) {
        await page.waitForSelector("#OpenQuestion[open]");
        assert.equal(await page.$eval("#OpenQuestion_Text", (e) => e.textContent), question, what);
        assert.deepEqual(await page.$$eval("#OpenQuestion button.button", (b) => b.map((x) => x.textContent)),
          ["開く", "キャンセル"], what);
        await page.click(`#OpenQuestion_${answer}`);
      }
      await page.waitForFunction((count) => window.pelmora.filesRead() > count, {}, before);
      await d.settled(page);
      // Each file's text differs from the one opened before it.
      const opened = (await d.value(page, "Memo2")) !== pane;
      assert.equal(opened, answer !== "Cancel", `${what}: ${answer}`);
    }
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("when the browser drops the file chooser, the status line offers a button that opens it",
  { skip: chromiumOnly("a way to see whether the file chooser was shown") }, async () => {
  // The activation has run out, as after a save question whose save took long.
  const page = await openPage(shared.browser, {
    beforeLoad: () => {
      Object.defineProperty(navigator, "userActivation", { get: () => ({ isActive: false, hasBeenActive: true }) });
    },
  });
  await d.choose(page, "File1", "Open1");
  const offered = await page.$eval("#StatusOpen1", (b) => ({ shown: !b.hidden, text: b.textContent,
    focused: document.activeElement === b }));
  assert.deepEqual(offered, { shown: true, text: "開く", focused: true });
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 3000 }), page.click("#StatusOpen1")]);
  await chooser.accept([fileOf("late.pel", utf8("C 3\r\n"))]);
  await page.waitForFunction(() => window.pelmora.filesRead() > 0);
  await d.settled(page);
  assert.equal(await d.value(page, "Memo2"), "C 3\n");
  assert.equal(await page.$eval("#StatusOpen1", (b) => b.hidden), true);
  // Another command takes the button away.
  await d.choose(page, "File1", "Open1");
  await d.click(page, "Button2");
  assert.equal(await page.$eval("#StatusOpen1", (b) => b.hidden), true);
  await page.close();
});
