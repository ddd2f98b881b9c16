// Updates over a server that sends only Last-Modified, as python's
// http.server and most school servers do, whose files a browser counts as
// fresh for a tenth of their age: a new build of the site arrives at the
// next visit with only its changed files fetched, and the page says so in
// the notice line with a button that reloads it; an exercise edited on the
// server shows at the next load, and as last seen when the server does not
// answer. Over http from another host the page says why it has no offline
// copy.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { openPage, serveSite, outsideAddress, useBrowser, site } = require("./browser");
const d = require("./driver");

const shared = useBrowser();
const root = path.resolve(__dirname, "../..");
const kUpdateText = "新しい版があります。再読み込みすると新しい版になります。";
const kInsecureText = "このページは http で開かれているため、オフラインでは使えず、インストールもできません。"
  + "ブラウザーがそれを許すのは https で開いたページだけです。";
const kMonthMilliseconds = 30 * 24 * 3600 * 1000;

// A copy of the site whose files were last changed a month ago.
function oldSite() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pelmora-site-"));
  fs.cpSync(site, folder, { recursive: true });
  const then = new Date(Date.now() - kMonthMilliseconds);
  for (const name of fs.readdirSync(folder, { recursive: true })) fs.utimesSync(path.join(folder, name), then, then);
  return folder;
}

// Changes a file of the served site now, as a copy onto the server does.
function edit(folder, name, change) {
  const file = path.join(folder, name);
  fs.writeFileSync(file, change(fs.readFileSync(file, "utf8")));
}

// The next build in the same folder: the page and its script changed, and
// the service worker written again.
function rebuild(folder) {
  edit(folder, "index.html", (text) => text.replace("</head>", '<meta name="pelmora-build" content="next">\n</head>'));
  edit(folder, "pelmora.js", (text) => `${text}\n// the next build\n`);
  execFileSync("cmake", [`-DSOURCE=${path.join(root, "web/pelmora-sw.js")}`, `-DSITE=${folder}`,
    "-P", path.join(root, "src/web/make-service-worker.cmake")]);
}

async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
}

async function ready(page) {
  await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 20000 });
}

async function noticeShown(page, id) {
  return page.$eval(`#${id}`, (e) => !e.hidden && e.getBoundingClientRect().height > 0);
}

// What the page is: its build's mark, and whether the script the browser
// serves it is the next build's.
async function build(page) {
  return page.evaluate(async () => ({
    mark: document.querySelector('meta[name="pelmora-build"]')?.content ?? null,
    nextScript: (await (await fetch("pelmora.js")).text()).includes("// the next build"),
  }));
}

test("a new build arrives at the next visit, fetching only its changed files, and the page offers to reload",
  async () => {
    const folder = oldSite();
    const server = await serveSite(folder, {}, { lastModified: true });
    try {
      const page = await openPage(shared.browser, { url: `${server.origin}/` });
      await controlled(page);
      assert.equal(await noticeShown(page, "Notice1_Update"), false, "nothing new at the first visit");

      rebuild(folder);
      server.requests = [];
      await page.reload();
      await ready(page);
      await d.type(page, "Memo2", "    load X\n");
      await page.waitForFunction(() => !document.getElementById("Notice1_Update").hidden, { timeout: 20000 });
      // The page is still the old build, and says so in a line of its own;
      // the status line stays as the commands leave it, and the text being
      // edited stays in the pane.
      assert.deepEqual(await build(page), { mark: null, nextScript: true });
      assert.deepEqual(await page.evaluate(() => [document.getElementById("Notice1_UpdateText").textContent,
        document.getElementById("Notice1_Reload").textContent, document.getElementById("Notice1").role]),
      [kUpdateText, "再読み込み", "status"]);
      await d.click(page, "Button4");
      assert.equal(await d.status(page), "Xはありません : 0");
      assert.equal(await d.value(page, "Memo2"), "    load X\n");
      assert.equal(await noticeShown(page, "Notice1_Update"), true);
      // Only the files that changed came from the server; the others were
      // copied from the old cache, which has gone.
      assert.deepEqual([...new Set(server.requests)].sort(), ["/", "/index.html", "/pelmora-sw.js", "/pelmora.js"]);
      await page.waitForFunction(async () => (await caches.keys()).length === 1, { timeout: 20000 });

      // The button is in the tab order just before the window's menus.
      await page.focus("#File1");
      await d.chord(page, "Shift", "Tab");
      assert.equal(await page.evaluate(() => document.activeElement.id), "Notice1_Reload");
      // The changed program is asked about first, as 終了 asks.
      await page.keyboard.press("Enter");
      await page.waitForSelector("#SaveQuestion[open]");
      await Promise.all([page.waitForNavigation(), page.click("#SaveQuestion_DontSave")]);
      await ready(page);
      assert.deepEqual(await build(page), { mark: "next", nextScript: true });
      assert.equal(await noticeShown(page, "Notice1_Update"), false);
      await page.close();
    } finally {
      await server.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

test("an exercise edited on the server shows at the next load, and as last seen when the server does not answer",
  async () => {
    const folder = oldSite();
    const server = await serveSite(folder, {}, { lastModified: true });
    const url = `${server.origin}/index.html?assignment=exercises/sum.toml`;
    const title = (page) => page.waitForFunction(() => window.pelmora.assignmentsRead() > 0, { timeout: 20000 })
      .then(() => page.$eval("#AssignmentWindow1_Title1", (e) => e.textContent));
    try {
      const page = await openPage(shared.browser, { url });
      await controlled(page);
      assert.equal(await title(page), "課題1 足し算");
      // Each row: what the server does at the next load, and the title shown.
      const cases = [
        ["answers as before", () => {}, "課題1 足し算"],
        ["has the edited exercise", () => edit(folder, "exercises/sum.toml",
          (text) => text.replace('title = "課題1 足し算"', 'title = "課題1 足し算 (改)"')), "課題1 足し算 (改)"],
        ["does not answer for the exercises", () => { server.held = (name) => name.startsWith("exercises/"); },
          "課題1 足し算 (改)"],
        ["is gone", () => server.close(), "課題1 足し算 (改)"],
      ];
      for (const [what, change, shown] of cases) {
        await change();
        await page.reload();
        await ready(page);
        assert.equal(await title(page), shown, what);
      }
      await page.close();
    } finally {
      await server.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

test("over http from another host the page says once why it cannot be kept offline",
  { skip: outsideAddress() === null && "this machine has no address but loopback" }, async () => {
    const server = await serveSite(site, {}, { host: outsideAddress() });
    try {
      const page = await openPage(shared.browser, { url: `${server.origin}/` });
      assert.equal(await page.evaluate(() => window.isSecureContext), false);
      assert.equal(await noticeShown(page, "Notice1_Insecure"), true);
      assert.deepEqual(await page.evaluate(() => [document.getElementById("Notice1_InsecureText").textContent,
        document.getElementById("Notice1_CloseBox").getAttribute("aria-label")]), [kInsecureText, "閉じる"]);
      assert.equal(await d.status(page), "");
      // The window still fits the view below the line.
      const bottom = await page.$eval("#StatusBar1", (e) => e.getBoundingClientRect().bottom);
      assert.ok(bottom <= 560, `the status line ends at ${bottom}`);
      await d.click(page, "Notice1_CloseBox");
      assert.equal(await noticeShown(page, "Notice1_Insecure"), false);
      await page.reload();
      await ready(page);
      assert.equal(await noticeShown(page, "Notice1_Insecure"), false, "said once");
      await page.close();
    } finally {
      await server.close();
    }
  });
