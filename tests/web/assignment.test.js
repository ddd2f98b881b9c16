// The 課題 view: an assignment opened by the file chooser or from the page's
// address, 確認 on the source pane's text, a failed case loaded into the
// machine, and the site's exercise index.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { openPage, useBrowser, site } = require("./browser");
const d = require("./driver");

const repo = path.resolve(__dirname, "../..");
const examples = path.join(repo, "examples");
const sum = path.join(examples, "sum");
const shared = useBrowser("pelmora-assignment-");

// The site over http on a free port, in a folder of the server so that a
// path can reach outside it, with the paths the page asked for (the service
// worker's own fetches of the whole site, which name it as their referrer,
// are left out).
const server = { url: null, requests: [], http: null };
before(async () => {
  server.http = http.createServer((request, response) => {
    const { pathname } = new URL(request.url, "http://localhost");
    if (!(request.headers.referer || "").endsWith("/pelmora-sw.js")) server.requests.push(pathname);
    let decoded = null;
    try {
      decoded = decodeURIComponent(pathname);
    } catch {
      // No file has that name.
    }
    const file = decoded === null ? "" : path.join(site, decoded.replace(/^\/pelmora\//, "/"));
    if (!pathname.startsWith("/pelmora/") || !file.startsWith(site + path.sep) || !fs.existsSync(file)
      || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css" };
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.http.listen(0, "127.0.0.1", resolve));
  server.url = `http://127.0.0.1:${server.http.address().port}/pelmora/`;
});
after(() => new Promise((resolve) => server.http.close(resolve)));

function source(name, file) {
  return fs.readFileSync(path.join(examples, name, file), "utf8").replace(/^\uFEFF/, "").replace(/\r\n/g, "\n");
}

async function panelShown(page) {
  return page.$eval("#AssignmentWindow1", (e) => !e.hidden);
}

// The fields, status line, memory view and step back, which 確認 leaves alone.
async function mainState(page) {
  return page.evaluate(() => ({
    fields: ["Edit1", "Edit2", "Edit3", "Memo1", "Memo2"].map((id) => document.getElementById(id).value),
    status: window.pelmora.statusText(),
    history: window.pelmora.historySize(),
    cells: [0, 1, 2, 3, 4, 5, 6, 7].map((a) => window.pelmora.machine().cell(a)),
  }));
}

test("the file chooser opens an assignment with its title, description and cases", async () => {
  const page = await openPage(shared.browser);
  assert.equal(await panelShown(page), false);
  await d.openAssignment(page, path.join(sum, "assignment.toml"));
  assert.equal(await panelShown(page), true);
  assert.equal(await page.$eval("#AssignmentWindow1_Title1", (e) => e.textContent), "課題1 足し算");
  const paragraphs = await page.$$eval("#AssignmentWindow1_Description1 p", (ps) => ps.map((p) => p.textContent));
  assert.deepEqual(paragraphs, [
    "語 A と語 B の和を語 Sum に入れて停止するプログラムを書きなさい。",
    "A、B、Sum はデータ行 (たとえば A 0) でラベルを付けて置きます。採点では、アセンブルしたあと A と B に値を入れ、アドレス 0 から実行します。",
    "値は 32 ビットで計算され、2147483647 に 1 を足すと -2147483648 に折り返します。",
  ]);
  assert.deepEqual((await d.caseRows(page)).map((row) => row.name),
    ["2 + 3", "負の数", "同じ数", "32 ビットで折り返す"]);
  assert.deepEqual((await d.caseRows(page)).map((row) => row.result + row.reason), ["", "", "", ""]);
  // Not modal: the main window's commands still work while it is shown.
  await d.click(page, "Button4");
  await d.click(page, "Button2");
  assert.equal(await page.evaluate(() => window.pelmora.historySize()), 1);
  // The caption moves it, within the view.
  const box = async () => page.$eval("#AssignmentWindow1", (e) => {
    const r = e.getBoundingClientRect();
    return [Math.round(r.left), Math.round(r.top)];
  });
  const [left, top] = await box();
  await page.mouse.move(left + 60, top + 10);
  await page.mouse.down();
  await page.mouse.move(left - 140, top + 110, { steps: 4 });
  await page.mouse.up();
  assert.deepEqual(await box(), [left - 200, top + 100]);
  await page.mouse.move(left - 140, top + 110);
  await page.mouse.down();
  await page.mouse.move(-500, -500, { steps: 4 });
  await page.mouse.up();
  assert.deepEqual(await box(), [0, 0]);
  await d.click(page, "AssignmentWindow1_CloseBox");
  assert.equal(await panelShown(page), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("an assignment file that cannot be used shows the reader's message, and the one open stays", async () => {
  const page = await openPage(shared.browser);
  await d.openAssignment(page, path.join(sum, "assignment.toml"));
  const broken = path.join(shared.folder, "broken.toml");
  fs.writeFileSync(broken, 'title = "x"\ntitle = "y"\n');
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#File1")
    .then(() => page.click("#OpenAssignment1"))]);
  await chooser.accept([broken]);
  await page.waitForSelector("#ErrorDisplay[open]");
  const message = await page.$eval("#ErrorDisplay_Text", (e) => e.textContent);
  assert.match(message, /^broken\.toml:2:\d+: /);
  await page.click("#ErrorDisplay_OK");
  await d.settled(page);
  assert.equal(await page.$eval("#AssignmentWindow1_Title1", (e) => e.textContent), "課題1 足し算");
  await page.close();
});

test("確認 gives each case's result and reason, and leaves the machine as it was", async () => {
  const page = await openPage(shared.browser);
  await d.openAssignment(page, path.join(sum, "assignment.toml"));
  const cases = [
    {
      program: "model.pel",
      rows: [["2 + 3", "合格", ""], ["負の数", "合格", ""], ["同じ数", "合格", ""], ["32 ビットで折り返す", "合格", ""]],
      summary: "4/4 ケース合格",
    },
    {
      program: "wrong.pel",
      // One reason a line; the words a case sets stand in their own column.
      rows: [["2 + 3", "不合格", "Sum は 4、期待値は 5"],
        ["負の数", "不合格", "Sum は -16、期待値は -3\nアキュムレータは -16、期待値は -3"],
        ["同じ数", "合格", ""],
        ["32 ビットで折り返す", "不合格", "Sum は -2、期待値は -2147483648"]],
      summary: "1/4 ケース合格",
    },
  ];
  // A machine with a step taken and a patch, for 確認 to leave alone.
  await d.click(page, "Button4");
  await d.click(page, "Button2");
  await d.type(page, "Edit3", "0007:0000000000000101");
  await d.click(page, "Button6");
  for (const { program, rows, summary } of cases) {
    await d.paste(page, "Memo2", source("sum", program));
    const beforeCheck = await mainState(page);
    await d.click(page, "AssignmentWindow1_CheckButton1");
    assert.deepEqual((await d.caseRows(page)).map((r) => [r.name, r.result, r.reason]), rows, program);
    assert.equal(await page.$eval("#AssignmentWindow1_Summary1", (e) => e.textContent), summary, program);
    assert.deepEqual(await mainState(page), beforeCheck, program);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("Alt+Shift+K checks from anywhere in the page, and the menu shows the key", async () => {
  const page = await openPage(shared.browser);
  assert.equal(await page.$eval("#AssignmentCheckMenu1", (e) => e.disabled), true);
  await d.openAssignment(page, path.join(sum, "assignment.toml"));
  assert.equal(await page.$eval("#AssignmentCheckMenu1", (e) => e.textContent), "課題の確認Alt+Shift+K");
  await d.paste(page, "Memo2", source("sum", "model.pel"));
  await page.keyboard.down("Alt");
  await d.chord(page, "Shift", "KeyK");
  await page.keyboard.up("Alt");
  assert.deepEqual((await d.caseRows(page)).map((row) => row.result), ["合格", "合格", "合格", "合格"]);
  assert.equal(await d.value(page, "Memo2"), source("sum", "model.pel"), "the key types nothing");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a program that does not assemble shows the assembly error and no case can be loaded", async () => {
  const page = await openPage(shared.browser);
  await d.openAssignment(page, path.join(sum, "assignment.toml"));
  await d.paste(page, "Memo2", "    load A\n    add Nowhere\nA 0\n");
  await d.click(page, "AssignmentWindow1_CheckButton1");
  assert.equal(await page.$eval("#AssignmentWindow1_Error1", (e) => e.textContent),
    "アセンブルエラー: Nowhereはありません : 1\n    add Nowhere");
  const failed = ["不合格", "アセンブルエラー: Nowhereはありません : 1"];
  assert.deepEqual((await d.caseRows(page)).map((row) => [row.result, row.reason]),
    [failed, failed, failed, failed]);
  await page.click("#AssignmentWindow1_Cases1 tbody tr:nth-child(1)");
  assert.equal(await page.$eval("#AssignmentWindow1_LoadButton1", (e) => e.disabled), true);
  assert.equal(await d.status(page), "", "the page's status line is the machine's");
  // A click on the error puts the cursor at its line's start.
  await page.click("#AssignmentWindow1_Error1");
  assert.deepEqual(await page.$eval("#Memo2", (e) => [document.activeElement === e, e.selectionStart]),
    [true, "    load A\n".length]);
  await page.close();
});

test("a failed case loads as one step back entry after the assembly", async () => {
  const page = await openPage(shared.browser);
  await d.openAssignment(page, path.join(sum, "assignment.toml"));
  await d.paste(page, "Memo2", source("sum", "wrong.pel"));
  await d.click(page, "AssignmentWindow1_CheckButton1");
  // A passed case cannot be loaded; the failed one can.
  await page.click("#AssignmentWindow1_Cases1 tbody tr:nth-child(3)");
  assert.equal(await page.$eval("#AssignmentWindow1_LoadButton1", (e) => e.disabled), true);
  await page.click("#AssignmentWindow1_Cases1 tbody tr:nth-child(2)");
  assert.equal(await page.$eval("#AssignmentWindow1_LoadButton1", (e) => e.disabled), false);
  // Some history first: the load's assembly clears it.
  await d.click(page, "Button4");
  await d.click(page, "Button2");
  await d.click(page, "AssignmentWindow1_LoadButton1");
  const memory = await d.rows(page);
  assert.equal(memory[4], d.row(4, -8));
  assert.equal(memory[5], d.row(5, 5));
  assert.equal(await d.value(page, "Edit2"), d.word(0));
  assert.equal(await page.evaluate(() => window.pelmora.historySize()), 1);
  // The student runs it with every aid; the run gives the failed value.
  await d.click(page, "Button1");
  assert.equal((await d.rows(page))[6], d.row(6, -16));
  await d.chord(page, "Shift", "F8");
  await d.chord(page, "Shift", "F8");
  const back = await d.rows(page);
  assert.equal(back[4], d.row(4, 0));
  assert.equal(back[5], d.row(5, 0));
  assert.equal(await page.evaluate(() => window.pelmora.machine().canStepBack()), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a case whose start is a label puts that label's address in the program counter field", async () => {
  const page = await openPage(shared.browser);
  const file = path.join(shared.folder, "start.toml");
  fs.writeFileSync(file, 'title = "t"\n[[case]]\nname = "from Go"\nstart = "Go"\nset = { A = 9 }\nexpect = { A = 1 }\n');
  await d.openAssignment(page, file);
  await d.paste(page, "Memo2", "A 0\nGo   stop\n");
  await d.click(page, "AssignmentWindow1_CheckButton1");
  await page.click("#AssignmentWindow1_Cases1 tbody tr:nth-child(1)");
  await d.click(page, "AssignmentWindow1_LoadButton1");
  assert.equal(await d.value(page, "Edit2"), d.word(1));
  assert.equal((await d.rows(page))[0], d.row(0, 9));
  await page.close();
});

test("a case that names a label the program lacks loads nothing and says why", async () => {
  const page = await openPage(shared.browser);
  await d.openAssignment(page, path.join(sum, "assignment.toml"));
  await d.paste(page, "Memo2", "    stop\nA 0\nB 0\n");
  await d.click(page, "AssignmentWindow1_CheckButton1");
  const [first] = await d.caseRows(page);
  assert.equal(first.result, "不合格");
  assert.match(first.reason, /Sum/);
  await page.click("#AssignmentWindow1_Cases1 tbody tr:nth-child(1)");
  await d.click(page, "AssignmentWindow1_LoadButton1");
  assert.equal(await d.status(page), `ケース「${first.name}」を読み込めません: ${first.reason}`);
  assert.deepEqual((await d.rows(page)).slice(1, 3), [d.row(1, 0), d.row(2, 0)]);
  assert.equal(await page.evaluate(() => window.pelmora.historySize()), 0);
  await page.close();
});

test("over http the page opens the assignment its address names", async () => {
  const page = await openPage(shared.browser, { url: `${server.url}index.html?assignment=exercises/sum.toml` });
  await page.waitForFunction(() => window.pelmora.assignmentsRead() > 0);
  assert.equal(await page.$eval("#AssignmentWindow1_Title1", (e) => e.textContent), "課題1 足し算");
  assert.equal(await panelShown(page), true);
  assert.equal(await d.status(page), "");
  await page.close();
});

test("the address's assignment is refused unless it is a relative path inside the site", async () => {
  // The last rows hold an encoded slash, backslash or dot, which a static
  // server decodes once more: %2E%2E%2F is ../ there.
  const refused = ["../x.toml", "//evil/x.toml", "http://x/y.toml", "/abs.toml", "exercises\\sum.toml",
    "exercises/../../x.toml", "exercises/%2e%2e/%2e%2e/x.toml", "javascript:alert(1)", "",
    "%2E%2E%2Fsecret.toml", "exercises%2f..%2f..%2fsecret.toml", "exercises%2Fsum.toml",
    "exercises/..%5C..%5Csecret.toml", "exercises/sum%2etoml", "%2e%2e/secret.toml"];
  for (const wanted of refused) {
    server.requests = [];
    const page = await openPage(shared.browser,
      { url: `${server.url}index.html?assignment=${encodeURIComponent(wanted)}` });
    assert.equal(await d.status(page),
      `課題の URL には、このサイトの中のファイルを相対パスで書いてください: ${wanted}`, wanted);
    assert.equal(await panelShown(page), false, wanted);
    assert.deepEqual(server.requests.filter((p) => p.endsWith(".toml")), [], wanted);
    await page.close();
  }
});

test("a missing assignment on the site is reported with the server's answer", async () => {
  // Each row: the address's value, and the name the message gives; "%zz"
  // is no valid escape, and stays as it is spelled.
  for (const [wanted, name] of [["exercises/none.toml", "none.toml"], ["exercises/%25zz.toml", "%zz.toml"]]) {
    const page = await openPage(shared.browser, { url: `${server.url}index.html?assignment=${wanted}` });
    await page.waitForSelector("#ErrorDisplay[open]");
    const message = await page.$eval("#ErrorDisplay_Text", (e) => e.textContent);
    assert.ok(message.includes(`「${name}」`), message);
    assert.match(message, /404/);
    await page.close();
  }
});

test("from a file the address is not used, and the status line says why", async () => {
  const page = await openPage(shared.browser,
    { url: `file://${path.join(site, "index.html")}?assignment=exercises/sum.toml` });
  assert.equal(await d.status(page),
    "ファイルから開いたページでは課題を URL で読み込めません。ファイル > 課題を開く… を使ってください");
  assert.equal(await panelShown(page), false);
  await page.close();
});

test("the exercise index lists every exercise by title, each opening it in the page", async () => {
  const names = fs.readdirSync(examples).filter((n) => fs.existsSync(path.join(examples, n, "assignment.toml")));
  const page = await openPage(shared.browser, { url: `${server.url}index.html` });
  await page.goto(`${server.url}exercises/index.html`);
  const links = await page.$$eval("ol a", (as) => as.map((a) => ({ text: a.textContent, href: a.getAttribute("href") })));
  // Beside the list, the teacher's way to the class page.
  assert.equal(await page.$eval("p a", (a) => a.getAttribute("href")), "../class.html");
  const expected = names.map((name) => {
    const title = fs.readFileSync(path.join(examples, name, "assignment.toml"), "utf8")
      .match(/^title = "(.*)"$/m)[1];
    return { text: title, href: `../index.html?assignment=exercises/${name}.toml` };
  });
  assert.deepEqual([...links].sort((a, b) => a.href.localeCompare(b.href)),
    expected.sort((a, b) => a.href.localeCompare(b.href)));
  assert.deepEqual(await page.$$("script, style, [style]"), []);
  // The solutions are the teacher's, and stay out of the site.
  const published = fs.readdirSync(path.join(site, "exercises"));
  assert.deepEqual(published.filter((f) => f.endsWith(".pel")), []);
  // Following a link opens the exercise.
  await Promise.all([page.waitForNavigation(), page.click("a[href$='divide.toml']")]);
  await page.waitForFunction(() => document.body.dataset.ready === "true" && window.pelmora.assignmentsRead() > 0);
  assert.equal(await page.$eval("#AssignmentWindow1_Title1", (e) => e.textContent), "課題7 割り算");
  await page.close();
});
