// Starts Debian's Chromium headless on the built page, with a profile of its
// own and nothing that reaches the network.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const site = path.resolve(__dirname, "../../build-web/site");
const pageUrl = "file://" + path.join(site, "index.html");

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pelmora-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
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

// A new tab on the page once the core has started it.
async function openPage(browser, { url = pageUrl, beforeLoad } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 760, height: 560 });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.ready === "true");
  page.errors = errors;
  return page;
}

// One browser for a test file, and a temporary folder when `folderPrefix` is
// given; both are there from the first test on and go after the last.
function useBrowser(folderPrefix) {
  const { before, after } = require("node:test");
  const shared = { browser: null, folder: null };
  before(async () => {
    shared.browser = await launch();
    if (folderPrefix) shared.folder = fs.mkdtempSync(path.join(os.tmpdir(), folderPrefix));
  });
  after(async () => {
    await shared.browser.close();
    if (shared.folder) fs.rmSync(shared.folder, { recursive: true, force: true });
  });
  return shared;
}

module.exports = { launch, openPage, useBrowser, site, pageUrl };
