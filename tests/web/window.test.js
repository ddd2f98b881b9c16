// The page against the window's behaviour: start-up, assembly, run and step,
// the program counter field, the memory patch, the scroll bar and the
// version dialog.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser, engine } = require("./browser");
const d = require("./driver");

const shared = useBrowser();

const kSampleLines = [
  "    load A", "    add   B", "    jump minus M", "N  store C", "    stop", "M load Zero",
  "   subtract A", "   jump N", "A   -8", "B   5", "C   3", "Zero 0",
];
// The sample's image: load 8, add 9, jump minus 5, store 10, stop, load 11,
// subtract 8, jump 3, then -8, 5, 3, 0.
const kSampleImage = [0x2008, 0x6009, 0xe005, 0x400a, 0xa000, 0x200b, 0x8008, 0xc003, -8, 5, 3, 0];

async function assembledSample() {
  const page = await openPage(shared.browser);
  await d.click(page, "Button4");
  return page;
}

// Each control's accessible name, as the window gives it, and the faces.
async function namesAndFaces(page) {
  const names = {};
  for (const id of ["Edit1", "Edit2", "ScrollBar1", "Memo1", "Button1", "Memo2", "Button2",
    "Button3", "Button4", "Edit3", "Button6"]) {
    const node = await page.accessibility.snapshot({ root: await page.$(`#${id}`), interestingOnly: false });
    names[id] = node.name;
  }
  assert.deepEqual(names, {
    Edit1: "アキュムレータ", Edit2: "プログラムカウンタ", ScrollBar1: "メモリーの表示位置", Memo1: "メモリー",
    Button1: "スタート", Memo2: "ソースプログラム", Button2: "ステップ", Button3: "終了",
    Button4: "アセンブル", Edit3: "修正する番地と値", Button6: "メモリーの修正",
  });
  // The page's own faces, whatever the system has.
  const fontsOf = async (selector) => {
    const session = await page.createCDPSession();
    await session.send("DOM.enable");
    await session.send("CSS.enable");
    const { root } = await session.send("DOM.getDocument");
    const { nodeId } = await session.send("DOM.querySelector", { nodeId: root.nodeId, selector });
    const { fonts } = await session.send("CSS.getPlatformFontsForNode", { nodeId });
    return fonts.map((f) => f.familyName);
  };
  await page.evaluate(() => document.fonts.ready);
  assert.deepEqual(await fontsOf("#Label1"), ["Pelmora Sans"]);
  assert.deepEqual(await fontsOf("#Button4"), ["Pelmora Sans"]);
  // The field face, on the version dialog's labels, which show it as text.
  await page.click("#Help1");
  await page.click("#N1");
  assert.deepEqual(await fontsOf("#Form2_Label1"), ["Pelmora Mono"]);
  await page.click("#Form2_BitBtn1");
  await d.settled(page);
}

test("start-up shows the window's controls, places and texts", async () => {
  const page = await openPage(shared.browser);
  assert.deepEqual(await d.rows(page), Array.from({ length: 16 }, (_, a) => d.row(a, 0)));
  assert.equal(await d.value(page, "Edit1"), d.kZeros);
  assert.equal(await d.value(page, "Edit2"), d.kZeros);
  assert.equal(await d.value(page, "Edit3"), "0000:0000000000000000");
  assert.equal(await d.status(page), "");
  assert.equal(await d.value(page, "Memo2"), kSampleLines.join("\n") + "\n");

  const places = await page.evaluate(() => {
    const client = document.getElementById("Client").getBoundingClientRect();
    const place = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return [r.left - client.left, r.top - client.top, r.width, r.height];
    };
    return {
      client: [client.width, client.height],
      Edit1: place("Edit1"), Edit2: place("Edit2"), ScrollBar1: place("ScrollBar1"),
      Memo1: place("Memo1"), Button1: place("Button1"), Memo2: place("Memo2"),
      Button2: place("Button2"), Button3: place("Button3"), Button4: place("Button4"),
      Edit3: place("Edit3"), Button6: place("Button6"), StatusBar1: place("StatusBar1"),
      Label1: place("Label1").slice(0, 2), Label2: place("Label2").slice(0, 2),
    };
  });
  assert.deepEqual(places, {
    client: [701, 442],
    Edit1: [8, 88, 169, 27], Edit2: [8, 168, 169, 27], ScrollBar1: [416, 24, 16, 337],
    Memo1: [184, 24, 225, 337], Button1: [48, 240, 75, 25], Memo2: [440, 24, 241, 337],
    Button2: [48, 288, 75, 25], Button3: [48, 336, 75, 25], Button4: [520, 384, 75, 25],
    Edit3: [192, 384, 225, 27], Button6: [40, 384, 123, 25], StatusBar1: [0, 423, 701, 19],
    Label1: [48, 48], Label2: [32, 136],
  });
  const texts = await page.evaluate(() => Object.fromEntries(
    ["Label1", "Label2", "Button1", "Button2", "Button3", "Button4", "Button6", "File1", "N4",
      "Open1", "Save1", "N2", "Help1", "N1", "Form1_Caption"]
      .map((id) => [id, document.getElementById(id).textContent])));
  assert.deepEqual(texts, {
    Label1: "アキュムレータ", Label2: "プログラムカウンタ", Button1: "スタート", Button2: "ステップ",
    Button3: "終了", Button4: "アセンブル", Button6: "メモリーの修正", File1: "ファイル", N4: "新規",
    Open1: "開く", Save1: "保存", N2: "終了", Help1: "ヘルプ", N1: "ヴァージョン情報",
    Form1_Caption: "単純なコンピュータ　：　計算数学　第二章　機械語　ルモカ著　ヌバラ社　に載っている計算機",
  });
  // The file menu's items in order, with its separators: the window's,
  // and the 課題 items before 終了.
  assert.deepEqual(await page.$$eval("[aria-labelledby=File1] > *", (items) => items.map((i) => i.id)),
    ["N4", "N5", "Open1", "Save1", "N6", "OpenAssignment1", "AssignmentCheckMenu1", "N3", "N2"]);
  // Tab goes through the controls in the window's order.
  await page.focus("#Edit1");
  const order = [];
  for (let k = 0; k < 10; ++k) {
    await page.keyboard.press("Tab");
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(order, ["Edit2", "ScrollBar1", "Memo1", "Button1", "Memo2", "Button2",
    "Button3", "Button4", "Edit3", "Button6"]);
  // The accessible names and the faces drawn are read through Chromium's
  // own protocol.
  if (engine === "chromium") await namesAndFaces(page);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the sample assembles, runs to its stop and steps", async () => {
  const page = await assembledSample();
  const image = Array.from({ length: 16 }, (_, a) => d.row(a, kSampleImage[a] ?? 0));
  assert.deepEqual(await d.rows(page), image);
  assert.equal(await d.status(page), "");

  await d.click(page, "Button1");
  assert.equal(await d.value(page, "Edit1"), d.word(8));
  assert.equal(await d.value(page, "Edit2"), d.word(4));
  assert.equal((await d.rows(page))[10], d.row(10, 8));
  // Again: the stop at 4 executes again and changes nothing.
  await d.click(page, "Button1");
  assert.equal(await d.value(page, "Edit2"), d.word(4));

  await d.click(page, "Button4");
  const steps = [];
  for (let k = 0; k < 3; ++k) {
    await d.click(page, "Button2");
    steps.push([await d.value(page, "Edit1"), await d.value(page, "Edit2")]);
  }
  assert.deepEqual(steps, [[d.word(-8), d.word(1)], [d.word(-3), d.word(2)], [d.word(-3), d.word(5)]]);
  await page.close();
});

test("the typed program counter: binary digits, and invalid texts", async () => {
  const page = await assembledSample();
  // 101 is 5, "load Zero": the step leaves 6.
  await d.type(page, "Edit2", "101");
  await d.click(page, "Button2");
  assert.equal(await d.value(page, "Edit2"), d.word(6));
  assert.equal(await d.value(page, "Edit1"), d.word(0));
  // 100 is 4, the stop: no display changes, the field keeps its text.
  await d.type(page, "Edit2", "100");
  await d.click(page, "Button2");
  assert.equal(await d.value(page, "Edit2"), "100");

  for (const text of [" 1", "a", "-1", "１", "10000000000000000"]) {
    for (const button of ["Button2", "Button1"]) {
      await d.click(page, "Button4");
      await d.type(page, "Edit2", text);
      await d.click(page, button);
      assert.equal(await d.status(page), "プログラムカウンターのデータが不正です", `${text} ${button}`);
      assert.equal(await d.value(page, "Edit2"), text);
      assert.equal(await d.value(page, "Edit1"), d.kZeros);
    }
  }
  // The message stays through successful steps, until an assembly.
  await d.type(page, "Edit2", "");
  await d.click(page, "Button2");
  assert.equal(await d.value(page, "Edit2"), d.word(1));
  assert.equal(await d.status(page), "プログラムカウンターのデータが不正です");
  await d.click(page, "Button4");
  assert.equal(await d.status(page), "");
  await page.close();
});

test("assembler errors stop at the first, with the line index", async () => {
  const page = await openPage(shared.browser);
  const cases = [
    ["    load A\n    stop\nA 1\n    add X\n", "Xはありません : 3", [0x2002, 0xa000, 1]],
    ["    load\n", "はありません : 0", []],
    ["    load 5\n", "5はありません : 0", []],
    ["A 1\nB 1.5\nC 2\n", "オペランドが不正です : 1", [1]],
    ["A 1\n\nB 2\n", "オペランドが不正です : 1", [1]],
    ["X    合計\n", "オペランドが不正です : 0", []],
    ["    load 合計\n合計 7\n", "", [0x2001, 7]],
    ["", "", []],
    // Shown as the text it is, never as markup.
    ["    load <b>X</b>\n", "<b>X</b>はありません : 0", []],
    ["    load a&lt;b\n", "a&lt;bはありません : 0", []],
  ];
  for (const [program, message, words] of cases) {
    await d.type(page, "Memo2", program);
    await d.click(page, "Button4");
    assert.equal(await d.status(page), message, program);
    assert.deepEqual(await page.$eval("#StatusBar1", (e) => [e.childElementCount, e.innerText]),
      [0, message], program);
    assert.deepEqual(await d.rows(page),
      Array.from({ length: 16 }, (_, a) => d.row(a, words[a] ?? 0)), program);
  }
  await page.close();
});

test("memory patches by fixed byte positions", async () => {
  const page = await openPage(shared.browser);
  const cases = [
    ["0010:0000000000000101", 10, 5],
    ["0015-1111111111111111", 15, 0xffff],
    ["0010:2", 10, 2],
    ["0010:0000000000000020", 10, 4],
    ["0010:00000000000000011", 10, 1],
    ["10", 10, 0],
    ["", 0, 0],
    ["8192:0000000000000001", null],
    ["001:0000000000000101", null],
    [" 010:0000000000000101", null],
    ["0010：0000000000000101", null],
  ];
  for (const [text, address, value] of cases) {
    await d.type(page, "Edit3", "0003:0000000000000111");
    await d.click(page, "Button6");
    await d.type(page, "Edit3", text);
    await d.click(page, "Button6");
    const shown = await d.rows(page);
    if (address === null) {
      assert.equal(await d.status(page), "メモリー修正のデータが不正です", text);
      assert.equal(shown[3], d.row(3, 7), text);
    } else {
      assert.equal(await d.status(page), "", text);
      assert.equal(shown[address], d.row(address, value), text);
    }
    assert.equal(await d.value(page, "Edit3"), text);
  }
  await page.close();
});

test("the scroll bar moves the view through all 8192 words and stops at its ends", async () => {
  const page = await openPage(shared.browser);
  await d.type(page, "Edit3", "8191:1111111111111000");
  await d.click(page, "Button6");
  const first = async () => (await d.rows(page))[0].slice(0, 4);
  await page.focus("#ScrollBar1");
  await page.keyboard.press("End");
  const end = await d.rows(page);
  assert.equal(end.length, 16);
  assert.equal(end[0], d.row(8176, 0));
  assert.equal(end[15], d.row(8191, -8));
  // Past the end nothing moves; the arrow and the trough move one row.
  const scroll = await page.$eval("#ScrollBar1", (e) => {
    const box = (s) => { const r = e.querySelector(s).getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; };
    return { up: box(".up"), down: box(".down"), thumb: box(".thumb") };
  });
  await page.mouse.click(...scroll.down);
  assert.equal(await first(), "8176");
  await page.mouse.click(...scroll.up);
  assert.equal(await first(), "8175");
  await page.mouse.click(scroll.thumb[0], scroll.thumb[1] - 100);
  assert.equal(await first(), "8174");
  await page.keyboard.press("Home");
  assert.equal(await first(), "0000");
  await page.mouse.click(...scroll.up);
  assert.equal(await first(), "0000");
  await page.keyboard.press("ArrowDown");
  assert.equal(await first(), "0001");
  // The accumulator field keeps its text: the rows carry their addresses.
  assert.equal(await d.value(page, "Edit1"), d.kZeros);
  // A store outside the view changes no row; it shows when the view comes there.
  await d.type(page, "Memo2", "    load A\n    store B\n    stop\nA 9\nB 0\n");
  await d.click(page, "Button4");
  await d.click(page, "Button1");
  assert.equal((await d.rows(page))[3], d.row(4, 9));
  await page.focus("#ScrollBar1");
  await page.keyboard.press("Home");
  assert.equal((await d.rows(page))[4], d.row(4, 9));
  // Dragging the thumb to the bottom reaches the last position.
  const thumb = await page.$eval("#ScrollBar1 .thumb", (e) => { const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
  await page.mouse.move(...thumb);
  await page.mouse.down();
  await page.mouse.move(thumb[0], thumb[1] + 400, { steps: 5 });
  await page.mouse.up();
  assert.equal(await first(), "8176");
  await page.close();
});

test("the memory view never scrolls its own rows; the wheel over it moves the scroll bar",
  { skip: engine === "webkit" && "webkit's driver has no wheel" }, async () => {
  const page = await openPage(shared.browser);
  const pane = await page.$eval("#Memo1", (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
  const ways = [
    ["a click on row 0015", () => page.mouse.click(pane.x + pane.w / 2, pane.y + pane.h - 4), 0],
    ["Ctrl+End", () => d.chord(page, "Control", "End"), 0],
    ["Down at the end", async () => {
      await page.$eval("#Memo1", (e) => e.setSelectionRange(e.value.length, e.value.length));
      for (let k = 0; k < 3; ++k) await page.keyboard.press("ArrowDown");
    }, 0],
    ["one wheel notch down", async () => {
      await page.mouse.move(pane.x + pane.w / 2, pane.y + pane.h / 2);
      await page.mouse.wheel({ deltaY: 100 });
    }, 3],
    ["one wheel notch up at the top", async () => {
      await page.mouse.move(pane.x + pane.w / 2, pane.y + pane.h / 2);
      await page.mouse.wheel({ deltaY: -100 });
    }, 0],
  ];
  for (const [name, act, position] of ways) {
    await page.evaluate(() => window.pelmora.scrollBar.setPosition(0));
    await page.focus("#Memo1");
    await act();
    // Past the scroll events of the next frame.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const shown = await page.evaluate(() => ({
      top: document.getElementById("Memo1").scrollTop,
      position: window.pelmora.scrollBar.position(),
      first: document.getElementById("Memo1").value.split("\n")[0],
    }));
    assert.deepEqual(shown, { top: 0, position, first: d.row(position, 0) }, name);
  }
  await page.close();
});

test("the version dialog shows the icon and texts, and closes by OK, Enter or its close box, not by Escape", async () => {
  const page = await openPage(shared.browser);
  for (const close of ["click", "Enter", "closebox"]) {
    await page.click("#Help1");
    await page.click("#N1");
    const shown = await page.evaluate(() => {
      const dialog = document.getElementById("Form2");
      const image = document.getElementById("Form2_Image1");
      const client = dialog.querySelector(".dialogclient").getBoundingClientRect();
      const place = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return [r.left - client.left, r.top - client.top]; };
      return {
        open: dialog.open,
        caption: dialog.querySelector(".caption").textContent.replace("×", ""),
        labels: [1, 2, 3, 4].map((k) => document.getElementById(`Form2_Label${k}`).textContent),
        bold: getComputedStyle(document.getElementById("Form2_Label4")).fontWeight,
        image: [image.naturalWidth, image.naturalHeight, image.complete],
        places: ["Form2_Image1", "Form2_Label1", "Form2_Label2", "Form2_Label3", "Form2_Label4", "Form2_BitBtn1"].map(place),
        button: document.getElementById("Form2_BitBtn1").textContent,
        client: [client.width, client.height],
      };
    });
    assert.deepEqual(shown, {
      open: true, caption: "ヴァージョン情報",
      labels: ["Pelmora.exe Ver.1.1", "作成 : Pelmora 開発チーム", "2002.3.13-2009.4.25", "連絡先 : Pelmora プロジェクト"],
      bold: "700", image: [32, 32, true],
      places: [[32, 24], [104, 16], [96, 56], [120, 96], [72, 136], [320, 176]],
      button: "OK", client: [418, 204],
    });
    // Escape leaves it open, as in the window.
    await page.keyboard.press("Escape");
    await page.keyboard.press("Escape");
    assert.equal(await page.$eval("#Form2", (e) => e.open), true);
    if (close === "click") await page.click("#Form2_BitBtn1");
    else if (close === "closebox") await page.click("#Form2 .closebox");
    else await page.keyboard.press(close);
    await d.settled(page);
    assert.equal(await page.$eval("#Form2", (e) => e.open), false);
  }
  await page.close();
});

test("a run to the instruction limit leaves the page responsive and ends with its message", async () => {
  const page = await openPage(shared.browser);
  await d.type(page, "Memo2", "Top  jump Top\n");
  await d.click(page, "Button4");
  // The longest pause between ticks of a 10 ms timer while the run goes on.
  await page.evaluate(() => {
    window.longestPause = 0;
    let last = performance.now();
    window.ticker = setInterval(() => {
      const now = performance.now();
      window.longestPause = Math.max(window.longestPause, now - last);
      last = now;
    }, 10);
  });
  // A command chosen while the run goes on is not taken.
  await page.evaluate(() => {
    document.getElementById("Button1").click();
    document.getElementById("Button4").click();
  });
  assert.equal(await page.evaluate(() => document.body.dataset.busy), "true");
  // The progress cursor shows once the run has lasted a tenth of a second.
  await page.waitForFunction(() => document.body.classList.contains("busy"));
  await d.settled(page);
  const pause = await page.evaluate(() => { clearInterval(window.ticker); return window.longestPause; });
  assert.equal(await d.status(page), "100000000命令を実行しても停止しませんでした");
  assert.equal(await d.value(page, "Edit2"), d.kZeros);
  assert.ok(pause < 1000, `the page was frozen for ${pause} ms`);
  await page.close();
});

test("the site works from disk and from a plain static server, asking nothing of the network",
  { skip: engine === "webkit" && "webkit's driver reports no requests" }, async () => {
  const http = require("node:http");
  const fs = require("node:fs");
  const path = require("node:path");
  const { site } = require("./browser");
  // Any static server: files by name, nothing else.
  const server = http.createServer((request, response) => {
    const name = path.join(site, decodeURIComponent(new URL(request.url, "http://x").pathname));
    fs.readFile(name.endsWith("/") ? path.join(name, "index.html") : name, (error, data) => {
      response.writeHead(error ? 404 : 200);
      response.end(error ? "" : data);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  try {
    for (const url of [undefined, `${origin}/`]) {
      const requests = [];
      const page = await openPage(shared.browser, url ? { url } : {});
      page.on("request", (r) => requests.push(r.url()));
      await d.click(page, "Button4");
      await d.click(page, "Button1");
      assert.equal(await d.value(page, "Edit1"), d.word(8));
      // Everything was loaded before the core started: no request afterwards.
      assert.deepEqual(requests, []);
      const loaded = await page.evaluate(() => performance.getEntriesByType("resource").map((e) => e.name));
      assert.ok(loaded.every((u) => u.startsWith(url ? origin : "file://")), loaded.join(" "));
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  } finally {
    server.close();
  }
});
