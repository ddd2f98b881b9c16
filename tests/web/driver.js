// Reading and working the page's controls as a user does: clicks, keys and
// the file chooser.
"use strict";
const { engine } = require("./browser");

const kZeros = "0".repeat(16);

function word(value) {
  return ((value & 0xffff) >>> 0).toString(2).padStart(16, "0");
}

function row(address, value) {
  return `${String(address).padStart(4, "0")}:${word(value)}`;
}

async function value(page, id) {
  return page.$eval(`#${id}`, (element) => element.value);
}

async function status(page) {
  return page.$eval("#StatusBar1", (element) => element.textContent);
}

async function rows(page) {
  return (await value(page, "Memo1")).split("\n");
}

// Waits until the command that a click began has ended.
async function settled(page) {
  await page.waitForFunction(() => document.body.dataset.busy !== "true", { timeout: 20000 });
}

async function click(page, id) {
  await page.click(`#${id}`);
  await settled(page);
}

// Opens the menu that holds the item and chooses it.
async function choose(page, menu, item) {
  await page.click(`#${menu}`);
  await page.click(`#${item}`);
  await settled(page);
}

// Replaces a field's or pane's text by typing.
async function type(page, id, text) {
  await page.focus(`#${id}`);
  await page.$eval(`#${id}`, (element) => element.select());
  await page.keyboard.press("Delete");
  if (text !== "") await insertText(page, text);
}

// Types a text at the caret at once, as an input method gives it; only
// Chromium's driver sends more than one character in one go.
async function insertText(page, text) {
  if (engine === "chromium") return page.keyboard.sendCharacter(text);
  return page.evaluate((t) => {
    const element = document.activeElement;
    element.setRangeText(t, element.selectionStart, element.selectionEnd, "end");
    element.dispatchEvent(new InputEvent("input", { inputType: "insertText", data: t, bubbles: true }));
  }, text);
}

// Puts a long text into a field or pane at once, as a paste does; typing
// it would take the browser minutes.
async function paste(page, id, text) {
  await page.$eval(`#${id}`, (element, t) => {
    element.focus();
    element.value = t;
    element.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste" }));
  }, text);
}

// Presses a key with a modifier held: "Shift", "Control".
async function chord(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
  await settled(page);
}

// Chooses a file through the open command's file chooser; where the engine's
// driver has no chooser, in the page's file input once the command has asked
// for it.
async function chooseFile(page, filePath) {
  if (engine === "chromium") {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#File1")
      .then(() => page.click("#Open1"))]);
    await chooser.accept([filePath]);
  } else {
    await page.click("#File1");
    await page.click("#Open1");
    await uploadFile(page, filePath);
  }
}

// Opens a file through the open command and waits until it is read.
async function openFile(page, filePath) {
  const before = await page.evaluate(() => window.pelmora.filesRead());
  await chooseFile(page, filePath);
  await page.waitForFunction((count) => window.pelmora.filesRead() > count, {}, before);
  await settled(page);
}

async function uploadFile(page, filePath, input = "#OpenDialog1") {
  if (page.uploadFile) return page.uploadFile(input, filePath);
  return (await page.$(input)).uploadFile(filePath);
}

// Opens an assignment file through ファイル > 課題を開く…'s file chooser.
async function openAssignment(page, filePath) {
  const before = await page.evaluate(() => window.pelmora.assignmentsRead());
  if (engine === "chromium") {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#File1")
      .then(() => page.click("#OpenAssignment1"))]);
    await chooser.accept([filePath]);
  } else {
    await page.click("#File1");
    await page.click("#OpenAssignment1");
    await uploadFile(page, filePath, "#OpenAssignmentDialog1");
  }
  await page.waitForFunction((count) => window.pelmora.assignmentsRead() > count, {}, before);
  await settled(page);
}

// The 課題 panel's case rows: [{name, result, reason}].
async function caseRows(page) {
  return page.$$eval("#AssignmentWindow1_Cases1 tbody tr", (rows) => rows.map((tr) => {
    const cell = (column) => tr.querySelector(`td.${column}`)?.textContent ?? null;
    return { name: cell("case"), sets: cell("sets"), expects: cell("expects"), points: cell("points"),
      result: cell("result"), reason: cell("reason"), toolTip: tr.title };
  }));
}

// A save picker that keeps what is written, for pages that test saving.
function recordingSavePicker() {
  window.savedFiles = [];
  window.showSaveFilePicker = async ({ suggestedName } = {}) => {
    if (window.cancelNextSave) {
      window.cancelNextSave = false;
      throw new DOMException("cancelled", "AbortError");
    }
    const chunks = [];
    return {
      name: window.nextSaveName || suggestedName,
      async createWritable() {
        if (window.failNextSave) {
          window.failNextSave = false;
          throw new DOMException("denied", "NotAllowedError");
        }
        return {
          async write(data) { chunks.push(...new Uint8Array(data.buffer || data)); },
          async close() { window.savedFiles.push({ name: suggestedName, bytes: chunks }); },
        };
      },
    };
  };
}

async function savedFiles(page) {
  return page.evaluate(() => window.savedFiles.map((f) => ({ name: f.name, bytes: f.bytes })));
}

module.exports = {
  kZeros, word, row, value, status, rows, settled, click, choose, type, insertText, paste, chord, chooseFile, openFile,
  openAssignment, caseRows, recordingSavePicker, savedFiles,
};
