// Loading the page: a core that cannot load is reported with its reason, the
// Content-Security-Policy lets every command work without a violation, from
// disk and from a server, and the shipped site hands its handlers to no one.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { openPage, serveSite, useBrowser, site } = require("./browser");
const d = require("./driver");

const shared = useBrowser();
const shippedSite = path.resolve(__dirname, "../../build-web/site");

test("a core that cannot load leaves the page saying why", async () => {
  const core = fs.readFileSync(path.join(site, "pelmora-core.js"), "latin1");
  const bytes = (text) => Buffer.from(text, "latin1");
  // The embedded module starts with "\0asm", "AGFzbQ" in base64.
  assert.ok(core.includes("base64,AGFzbQ"));
  const cases = [
    { name: "a module that does not compile", file: bytes(core.replace("base64,AGFzbQ", "base64,AGFzbR")),
      reason: /^Aborted\(CompileError: .*\)\.?$/ },
    { name: "no core script", file: null, reason: /^pelmora-core\.js がないか、壊れています$/ },
    { name: "a core script cut short", file: bytes(core.slice(0, 1000)),
      reason: /^pelmora-core\.js がないか、壊れています$/ },
    { name: "a factory that rejects", file: Buffer.from("var createPelmoraCore = () => Promise.reject(new Error(\"メモリーが足りません\"));"),
      reason: /^メモリーが足りません$/ },
  ];
  for (const { name, file, reason } of cases) {
    const server = await serveSite(site, { "pelmora-core.js": file });
    try {
      const page = await openPage(shared.browser, { url: `${server.origin}/`, ready: false, allowErrors: true });
      await page.waitForFunction(() => !document.getElementById("LoadFailure").hidden, { timeout: 20000 });
      const shown = await page.evaluate(() => ({
        text: document.getElementById("LoadFailure").innerText.trim(),
        reason: document.getElementById("LoadFailure_Reason").textContent,
        windowShown: !document.getElementById("Form1").hidden,
      }));
      assert.match(shown.reason, reason, name);
      assert.equal(shown.text, `Pelmora を読み込めませんでした: ${shown.reason}`, name);
      assert.equal(shown.windowShown, false, name);
      await page.close();
    } finally {
      await server.close();
    }
  }
});

// Every command that draws something new: the marks, the dialogs, the guide,
// and an error's mark.
async function workEverything(page) {
  await d.click(page, "Button4");
  await d.click(page, "Button1");
  for (const [item, ok] of [["Instructions1", "FormInstructions_OkButton"], ["N1", "Form2_BitBtn1"]]) {
    await page.click("#Help1");
    await page.click(`#${item}`);
    await d.click(page, ok);
  }
  await d.type(page, "Memo2", "    bogus\n");
  await d.click(page, "Button4");
}

test("the policy lets the page work from disk and from a server with no violation", async () => {
  const server = await serveSite(site);
  try {
    for (const url of [undefined, `${server.origin}/`]) {
      const page = await openPage(shared.browser, url ? { url } : {});
      await workEverything(page);
      const seen = await page.evaluate(() => window.pelmoraTest);
      assert.deepEqual(seen, { errors: [], violations: [] }, url || "file://");
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  } finally {
    await server.close();
  }
});

test("the shipped site has no hook script and hands its handlers to no one", async () => {
  const html = fs.readFileSync(path.join(shippedSite, "index.html"), "utf8");
  assert.doesNotMatch(html, /test-hooks/);
  assert.equal(fs.existsSync(path.join(shippedSite, "pelmora-test-hooks.js")), false);
  // The bundle leaves out the hand-over and the counters that only tests read,
  // which the test site's bundle keeps.
  const counted = /pelmoraTestHooks|filesRead|assignmentsRead|cycleDraws/;
  assert.doesNotMatch(fs.readFileSync(path.join(shippedSite, "pelmora.js"), "utf8"), counted);
  assert.match(fs.readFileSync(path.join(site, "pelmora.js"), "utf8"), counted);
  // Pages of other tests on file:// may have kept a changed text there, and
  // the shipped site would then ask about it first.
  const page = await openPage(shared.browser, {
    url: "file://" + path.join(shippedSite, "index.html"),
    beforeLoad: () => {
      try {
        for (const key of Object.keys(localStorage)) {
          if (key.startsWith("pelmora.keptSource")) localStorage.removeItem(key);
        }
      } catch {
        // No local storage on file:// (Firefox): nothing was kept there.
      }
    },
  });
  await d.click(page, "Button4");
  await d.click(page, "Button1");
  assert.equal(await d.value(page, "Edit1"), d.word(8));
  assert.deepEqual(await page.evaluate(() => [typeof window.pelmora, typeof window.pelmoraTest]),
    ["undefined", "undefined"]);
  assert.deepEqual(page.errors, []);
  await page.close();
});
