// Starts the engine that PELMORA_ENGINE names on the built page: Debian's
// Chromium (the default), Firefox ESR through WebDriver BiDi, or WebKit
// through its WebDriver (webkit.js); headless where the engine can be, with a
// profile of its own and nothing that reaches the network.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

// The test site: the shipped one with the hook script (scripts/build-web.sh
// --test); PELMORA_SITE names another, e.g. the shipped build-web/site.
const site = path.resolve(process.env.PELMORA_SITE || path.join(__dirname, "../../build-web-test/site"));
const pageUrl = "file://" + path.join(site, "index.html");

const engine = process.env.PELMORA_ENGINE || "chromium";

// `firefoxPrefs` adds preferences to Firefox's profile (forced colours, a
// colour scheme), which it has no other way to emulate.
async function launchFirefox(firefoxPrefs = {}) {
  return puppeteer.launch({
    browser: "firefox",
    protocol: "webDriverBiDi",
    executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
    headless: true,
    extraPrefsFirefox: { "network.proxy.type": 0, "app.update.enabled": false, ...firefoxPrefs },
  });
}

async function launch({ firefoxPrefs } = {}) {
  if (engine === "firefox") return launchFirefox(firefoxPrefs);
  if (engine === "webkit") return require("./webkit").launch();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pelmora-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // A text area takes minutes to lay out a million lines on a busy machine.
    protocolTimeout: 600000,
    args: [
      "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
      ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
    ],
  });
  // The profile goes once the browser has ended and written its last files.
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  };
  return browser;
}

// Firefox ESR 140 holds the predicate that puppeteer's waitForFunction makes
// in the page (by new Function) to the page's Content-Security-Policy, which
// allows no eval, and the wait fails at once; ESR 153 does not. There the wait
// asks the page through evaluate, which the policy does not hold, every 10 ms
// until the predicate is true or the page's default timeout has passed.
function waitByEvaluate(page) {
  page.waitForFunction = async (predicate, options = {}, ...args) => {
    const timeout = options.timeout ?? page.getDefaultTimeout();
    const began = Date.now();
    for (;;) {
      if (await page.evaluate(predicate, ...args)) return;
      if (timeout > 0 && Date.now() - began > timeout) throw new Error(`Waiting failed: ${timeout}ms exceeded`);
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  };
}

// The pages opened in the test that runs now; after it, a script error on any
// of them fails it (useBrowser).
const openedPages = [];

// A new tab on the page once the core has started it (or, with
// `ready: false`, once the page's scripts have run). A test that makes the
// page fail on purpose passes `allowErrors: true` and checks the errors itself.
async function openPage(browser, { url = pageUrl, beforeLoad, ready = true, allowErrors = false } = {}) {
  const page = await browser.newPage();
  if (engine === "firefox") waitByEvaluate(page);
  if (!allowErrors) openedPages.push(page);
  await page.setViewport({ width: 760, height: 560 });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  // WebKit's page keeps the errors that the hook script collects.
  const errors = page.errors || [];
  page.on("pageerror", (error) => errors.push(error));
  await page.goto(url);
  if (ready) await page.waitForFunction(() => document.body.dataset.ready === "true");
  page.errors = errors;
  return page;
}

// The script errors of the pages the test opened; WebKit's are read from the
// page unless it is closed, when its last reading stands.
async function scriptErrorsOfOpenedPages() {
  const errors = [];
  for (const page of openedPages.splice(0)) {
    if (page.readErrors && !page.closed) await page.readErrors();
    errors.push(...(page.errors || []).map((error) => String((error && error.message) || error)));
  }
  return errors;
}

// A plain static server of a site folder on 127.0.0.1: files by name, nothing
// else; `overrides` maps a file name to the bytes served instead, or to null
// for a file that is not there. Resolves to {origin, folder, close()}; a new
// folder serves another site on the same origin. With `lastModified`, it
// answers as python's http.server and most school servers do: each file with
// its Last-Modified and no other caching header, and a 304 to a request whose
// If-Modified-Since is not older than the file, so that a browser counts a
// file as fresh for a while after it fetched it. `host` is the address it
// listens on. The server keeps the paths asked for in `requests`, and leaves
// unanswered those for which `held(name)` is true.
async function serveSite(folder = site, overrides = {}, { lastModified = false, host = "127.0.0.1" } = {}) {
  const http = require("node:http");
  const server = http.createServer((request, response) => {
    const pathname = new URL(request.url, "http://x").pathname;
    served.requests.push(pathname);
    let name = decodeURIComponent(pathname).slice(1) || "index.html";
    if (name.endsWith("/")) name += "index.html";
    if (served.held(name)) return;
    const headers = {};
    const reply = (error, data) => {
      const types = { html: "text/html", js: "text/javascript", css: "text/css", json: "application/json",
        webmanifest: "application/manifest+json", png: "image/png", woff2: "font/woff2" };
      const type = types[name.split(".").pop()];
      if (!error && type) headers["Content-Type"] = type;
      response.writeHead(error ? 404 : 200, error ? {} : headers);
      response.end(error ? "" : data);
    };
    if (name in overrides) return reply(overrides[name] === null, overrides[name]);
    const file = path.join(served.folder, name);
    if (lastModified && fs.existsSync(file)) {
      const modified = Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000;
      const since = Date.parse(request.headers["if-modified-since"] || "");
      if (since >= modified) {
        response.writeHead(304);
        response.end();
        return;
      }
      headers["Last-Modified"] = new Date(modified).toUTCString();
    }
    fs.readFile(file, reply);
  });
  const served = { folder, requests: [], held: () => false };
  await new Promise((resolve) => server.listen(0, host, resolve));
  served.origin = `http://${host}:${server.address().port}`;
  served.close = () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); });
  return served;
}

// This machine's first address other than loopback, from which a page over
// http is not a secure context; null when it has none.
function outsideAddress() {
  for (const addresses of Object.values(os.networkInterfaces())) {
    for (const address of addresses) if (address.family === "IPv4" && !address.internal) return address.address;
  }
  return null;
}

// One browser for a test file, and a temporary folder when `folderPrefix` is
// given; both are there from the first test on and go after the last.
// `launchOptions` go to launch().
function useBrowser(folderPrefix, launchOptions) {
  const { before, after, afterEach } = require("node:test");
  const assert = require("node:assert/strict");
  const shared = { browser: null, folder: null };
  afterEach(async () => {
    assert.deepEqual(await scriptErrorsOfOpenedPages(), [], "script errors on the page");
  });
  before(async () => {
    shared.browser = await launch(launchOptions);
    if (folderPrefix) shared.folder = fs.mkdtempSync(path.join(os.tmpdir(), folderPrefix));
  });
  after(async () => {
    await shared.browser.close();
    if (shared.folder) fs.rmSync(shared.folder, { recursive: true, force: true });
  });
  return shared;
}

// For a test that only Chromium can run: the reason to skip it elsewhere.
const chromiumOnly = (what) => (engine === "chromium" ? false : `${engine} lacks ${what}`);

module.exports = { launch, openPage, serveSite, outsideAddress, useBrowser, site, pageUrl, engine, chromiumOnly };
