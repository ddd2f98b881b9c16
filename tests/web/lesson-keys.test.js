// A whole lesson by the keyboard alone: a program opened, assembled and
// stepped, the 命令サイクル panel, the 課題 panel with a failed case loaded,
// and the program saved; with what a screen reader hears of each step and
// where the focus goes as panels open and close.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { openPage, useBrowser, engine } = require("./browser");
const d = require("./driver");

const shared = useBrowser();
const sum = path.resolve(__dirname, "../../examples/sum");

async function focused(page) {
  return page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return null;
    return active.localName === "tr" ? `row ${active.dataset.index}` : active.id;
  });
}

async function keys(page, ...names) {
  for (const name of names) await page.keyboard.press(name);
  await d.settled(page);
}

async function heard(page) {
  return page.$eval("#Announcer1", (e) => e.textContent);
}

// Chooses the menu item by F10 and the arrow keys: `right` titles on from
// ファイル, `down` items down the menu.
async function menuItem(page, right, down) {
  await keys(page, "F10", ...Array(right).fill("ArrowRight"), ...Array(down).fill("ArrowDown"));
}

// Enter on a menu item that asks for a file, and the file chosen. The wait
// for the chooser is taken by the page (a round trip) before the key goes.
async function enterAndChoose(page, file, input) {
  if (engine === "chromium") {
    const waiting = page.waitForFileChooser();
    await page.evaluate(() => 0);
    await page.keyboard.press("Enter");
    await (await waiting).accept([file]);
  } else {
    await page.keyboard.press("Enter");
    await (await page.$(input)).uploadFile(file);
  }
}

test("a lesson by keys alone: open, assemble, step, the cycle panel, a failed case, save", async () => {
  const page = await openPage(shared.browser, { beforeLoad: d.recordingSavePicker });
  await page.focus("#Memo2");

  // F10 reaches the menu bar and, pressed again, goes back.
  await keys(page, "F10");
  assert.equal(await focused(page), "File1");
  await keys(page, "F10");
  assert.equal(await focused(page), "Memo2");

  // ファイル > 開く: the second item.
  await menuItem(page, 0, 2);
  assert.equal(await focused(page), "Open1");
  const read = await page.evaluate(() => window.pelmora.filesRead());
  await enterAndChoose(page, path.join(sum, "wrong.pel"), "#OpenDialog1");
  await page.waitForFunction((count) => window.pelmora.filesRead() > count, {}, read);
  await d.settled(page);
  assert.match(await d.value(page, "Memo2"), /add A/);

  // アセンブル and a step by the run menu's keys, each said in one sentence.
  await keys(page, "F2");
  assert.equal(await heard(page), "プログラムカウンタ 0000 番地、アキュムレータ 0");
  await keys(page, "F8");
  assert.equal(await d.value(page, "Edit2"), d.word(1));
  assert.equal(await heard(page), "プログラムカウンタ 0001 番地、アキュムレータ 0");

  // 実行 > 命令サイクル, the last item: the focus goes into the panel, Space
  // moves a phase, and Escape closes it with the focus back in the pane.
  await keys(page, "F10", "ArrowRight", "ArrowUp");
  assert.equal(await focused(page), "Cycle1");
  await keys(page, "Enter");
  assert.equal(await focused(page), "CycleView1_Canvas1");
  const sentence = await page.$eval("#CycleView1_Sentence1", (e) => e.textContent);
  await keys(page, " ");
  assert.equal((await page.evaluate(() => window.pelmora.cyclePhase())).index, 1);
  assert.notEqual(await page.$eval("#CycleView1_Sentence1", (e) => e.textContent), sentence);
  assert.equal(await page.$eval("#CycleView1_Sentence1", (e) => e.getAttribute("aria-live")), "polite");
  await keys(page, "Escape");
  assert.equal(await page.$eval("#CycleView1", (e) => e.hidden), true);
  assert.equal(await focused(page), "Memo2");

  // ファイル > 課題を開く…, the fourth item: the panel opens with the focus
  // on its first case row, which Tab reaches; 確認 by its key, then the
  // arrow keys choose the first failed case, and Tab reaches
  // このケースを読み込む.
  await menuItem(page, 0, 4);
  assert.equal(await focused(page), "OpenAssignment1");
  await enterAndChoose(page, path.join(sum, "assignment.toml"), "#OpenAssignmentDialog1");
  await page.waitForFunction(() => document.getElementById("AssignmentWindow1").contains(document.activeElement));
  await d.settled(page);
  assert.equal(await focused(page), "row 0");
  await page.keyboard.down("Alt");
  await page.keyboard.down("Shift");
  await page.keyboard.press("K");
  await page.keyboard.up("Shift");
  await page.keyboard.up("Alt");
  await d.settled(page);
  const rows = await d.caseRows(page);
  const failed = rows.findIndex((row) => row.result === "不合格");
  assert.ok(failed >= 0, "the wrong program fails a case");
  await keys(page, "ArrowDown", ...Array(failed).fill("ArrowDown"));
  assert.equal(await focused(page), `row ${failed}`);
  assert.deepEqual(await page.$$eval("#AssignmentWindow1_Cases1 tbody tr", (trs) =>
    trs.map((tr) => [tr.getAttribute("aria-selected"), tr.tabIndex])),
  rows.map((_, k) => (k === failed ? ["true", 0] : ["false", -1])));
  await keys(page, "Tab", "Tab");
  assert.equal(await focused(page), "AssignmentWindow1_LoadButton1");
  await keys(page, "Enter");
  assert.equal(await d.status(page), `ケース「${rows[failed].name}」を読み込みました`);
  const said = await heard(page);
  assert.ok(said.endsWith(`。ケース「${rows[failed].name}」を読み込みました`), said);
  // Escape closes the panel, and the focus goes back to the pane.
  await keys(page, "Escape");
  assert.equal(await page.$eval("#AssignmentWindow1", (e) => e.hidden), true);
  assert.equal(await focused(page), "Memo2");

  // Ctrl+S is 保存, not the browser's saving of the page.
  await d.chord(page, "Control", "s");
  await page.waitForFunction(() => window.savedFiles.length === 1);
  assert.equal((await d.savedFiles(page))[0].name, "wrong.pel");
  await page.close();
});

// The memory view's scroll bar says where the view starts, in the core's words.
test("the scroll bar's value is said as the view's first address", async () => {
  const page = await openPage(shared.browser);
  await page.focus("#ScrollBar1");
  const said = [];
  for (const key of ["ArrowDown", "End"]) {
    await keys(page, key);
    said.push(await page.$eval("#ScrollBar1", (e) => e.getAttribute("aria-valuetext")));
  }
  assert.deepEqual(said, ["0001 番地から", "8176 番地から"]);
  await page.close();
});

// Every control that Tab reaches shows its focus as a line of 2 px or more
// whose colour has a contrast of at least 3:1 against the face behind it.
test("the focus is drawn at 3:1 or more on every control Tab reaches", async () => {
  const page = await openPage(shared.browser);
  await d.openAssignment(page, path.join(sum, "assignment.toml"));
  // From the menu bar by F10, then by Tab to the end of the page.
  await page.focus("#Memo2");
  await page.keyboard.press("F10");
  const seen = [];
  for (let k = 0; k < 40; ++k) {
    if (k > 0) await page.keyboard.press("Tab");
    const look = await page.evaluate(() => {
      const element = document.activeElement;
      const style = getComputedStyle(element);
      const rgb = (text) => (text.match(/[\d.]+/g) || []).slice(0, 4).map(Number);
      const luminance = ([r, g, b]) => {
        const channel = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
        return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
      };
      // The face behind the line: the first ancestor (or the element, for a
      // line drawn inside it) with a background that is not transparent.
      let face = element;
      while (face && (rgb(getComputedStyle(face).backgroundColor)[3] === 0
        || getComputedStyle(face).backgroundColor === "transparent")) face = face.parentElement;
      const back = rgb(face ? getComputedStyle(face).backgroundColor : "rgb(255, 255, 255)");
      const line = rgb(style.outlineColor);
      const [lighter, darker] = [luminance(line), luminance(back)].sort((x, y) => y - x);
      return {
        id: element.id || element.localName,
        style: style.outlineStyle,
        width: parseFloat(style.outlineWidth),
        contrast: Math.round(((lighter + 0.05) / (darker + 0.05)) * 10) / 10,
      };
    });
    if (seen.some((s) => s.id === look.id)) break;
    if (look.id !== "body") seen.push(look);
  }
  assert.ok(seen.length > 10, seen.map((s) => s.id).join(" "));
  assert.deepEqual(seen.filter((s) => s.style === "none" || s.width < 2 || s.contrast < 3), []);
  await page.close();
});
