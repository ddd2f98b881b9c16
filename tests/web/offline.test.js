// Installable and offline: after one visit over http://127.0.0.1 the service
// worker has the whole site, the page opens and works with the network gone,
// and a new build of the site replaces the cache at the next visit. From
// disk the page registers nothing. Chromium only: puppeteer's offline mode
// is Chromium's.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { openPage, serveSite, useBrowser, site, chromiumOnly } = require("./browser");
const d = require("./driver");

const shared = useBrowser();
const root = path.resolve(__dirname, "../..");

// The caches the page's origin holds, each with the file names it keeps.
async function cachedSite(page) {
  return page.evaluate(async () => {
    const result = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      result[name] = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
    }
    return result;
  });
}

// A copy of the site with one of its files changed and its service worker
// written again, as the next build makes it.
function nextBuild() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pelmora-site-"));
  fs.cpSync(site, folder, { recursive: true });
  fs.appendFileSync(path.join(folder, "pelmora.css"), "\n/* the next version */\n");
  execFileSync("cmake", [`-DSOURCE=${path.join(root, "web/pelmora-sw.js")}`, `-DSITE=${folder}`,
    "-P", path.join(root, "src/web/make-service-worker.cmake")]);
  return folder;
}

test("after one visit the page opens offline, and the next build replaces the cache",
  { skip: chromiumOnly("offline mode") }, async () => {
    const server = await serveSite(site);
    const next = nextBuild();
    try {
      const page = await openPage(shared.browser, { url: `${server.origin}/` });
      await page.evaluate(() => navigator.serviceWorker.ready);
      const first = await cachedSite(page);
      const [name] = Object.keys(first);
      assert.deepEqual(Object.keys(first), [name]);
      const everyFile = fs.readdirSync(site, { recursive: true })
        .filter((n) => fs.statSync(path.join(site, n)).isFile() && n !== "pelmora-sw.js");
      assert.deepEqual(first[name], ["", ...everyFile].sort());
      // Its manifest and worker make it installable.
      const session = await page.createCDPSession();
      const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, []);
      const { data } = await session.send("Page.getAppManifest");
      assert.deepEqual(Object.entries(JSON.parse(data)).filter(([k]) => ["name", "lang", "display", "start_url"].includes(k)),
        [["name", "Pelmora"], ["lang", "ja"], ["start_url", "./"], ["display", "standalone"]]);

      await page.setOfflineMode(true);
      await page.reload();
      await page.waitForFunction(() => document.body.dataset.ready === "true");
      await d.click(page, "Button4");
      await d.click(page, "Button1");
      assert.equal(await d.value(page, "Edit1"), d.word(8));
      assert.equal(await page.evaluate(() => document.fonts.check('19px "Pelmora Mono"')), true);

      // The next build on the same server: one visit brings its cache, and
      // the old one goes.
      await page.setOfflineMode(false);
      server.folder = next;
      await page.reload();
      await page.waitForFunction(async (old) => !(await caches.keys()).includes(old) &&
        (await caches.keys()).length === 1, { timeout: 20000 }, name);
      const [newName] = Object.keys(await cachedSite(page));
      assert.notEqual(newName, name);
      await page.reload();
      await page.waitForFunction(() => document.body.dataset.ready === "true");
      const css = await page.evaluate(async () => (await (await fetch("pelmora.css")).text()));
      assert.match(css, /the next version/);
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      await server.close();
      fs.rmSync(next, { recursive: true, force: true });
    }
  });

test("from disk the page registers no service worker", { skip: chromiumOnly("service worker listing") },
  async () => {
    const page = await openPage(shared.browser);
    assert.equal(await page.evaluate(() => location.protocol), "file:");
    const workers = shared.browser.targets().filter((t) => t.type() === "service_worker")
      .map((t) => t.url()).filter((u) => u.startsWith("file:"));
    assert.deepEqual(workers, []);
    await d.click(page, "Button4");
    assert.deepEqual(page.errors, []);
    await page.close();
  });
