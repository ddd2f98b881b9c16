// WebKit through Debian's WebKitWebDriver and its MiniBrowser, driven by
// selenium-webdriver, behind the few page operations the suites use, named
// as puppeteer names them. WebDriver classic reports no page errors: the test
// build's hook script keeps them in the page, and each operation and the
// page's closing read them.
"use strict";
const { spawn } = require("node:child_process");
const net = require("node:net");
const { Builder, Key } = require("selenium-webdriver");

const kMiniBrowser = process.env.MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

const kKeys = {
  Enter: Key.ENTER, Escape: Key.ESCAPE, Delete: Key.DELETE, Backspace: Key.BACK_SPACE, Tab: Key.TAB,
  Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT, Home: Key.HOME, End: Key.END,
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
  PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN,
  ...Object.fromEntries(Array.from({ length: 12 }, (_, k) => [`F${k + 1}`, Key[`F${k + 1}`]])),
};
const key = (name) => kKeys[name] ?? name;

// A script that calls a page function with its arguments (arguments[0]) and
// the element or elements that `target` finds (arguments[1]), and awaits what
// it returns. The function's source goes into the script itself: the page's
// policy allows no eval.
function callScript(fn, target = "") {
  const call = target ? `(${fn})(${target}, ...arguments[0])` : `(${fn})(...arguments[0])`;
  return `const done = arguments[arguments.length - 1];
    Promise.resolve().then(() => ${call})
      .then((value) => done({ value }), (error) => done({ error: String((error && error.stack) || error) }));`;
}

class Page {
  constructor(driver) {
    this.driver = driver;
    this.errors = [];
    this.preloads = [];
    this.keyboard = {
      press: (name) => this.actions((a) => a.keyDown(key(name)).keyUp(key(name))),
      down: (name) => this.actions((a) => a.keyDown(key(name)), false),
      up: (name) => this.actions((a) => a.keyUp(key(name)), false),
      type: (text) => this.actions((a) => a.sendKeys(text)),
      sendCharacter: (text) => this.evaluate((t) => {
        const element = document.activeElement;
        const at = element.selectionStart;
        element.setRangeText(t, at, element.selectionEnd, "end");
        element.dispatchEvent(new InputEvent("input", { inputType: "insertText", data: t }));
      }, text),
    };
    // The pointer at page coordinates, as puppeteer's mouse moves it.
    const at = (x, y) => ({ origin: "viewport", x: Math.round(x), y: Math.round(y) });
    this.mouse = {
      move: async (x = 0, y = 0, { steps = 1 } = {}) => {
        const [fromX, fromY] = this.pointer;
        for (let k = 1; k <= steps; ++k) {
          const point = [fromX + ((x - fromX) * k) / steps, fromY + ((y - fromY) * k) / steps];
          await this.actions((a) => a.move(at(...point)), false);
        }
        this.pointer = [x, y];
      },
      down: () => this.actions((a) => a.press(), false),
      up: () => this.actions((a) => a.release()),
      click: async (x, y) => {
        await this.actions((a) => a.move(at(x, y)).press().release());
        this.pointer = [x, y];
      },
    };
    this.pointer = [0, 0];
    this.held = null;
  }

  async actions(build, release = true) {
    this.held = this.held || this.driver.actions({ async: true });
    await build(this.held).perform();
    if (release) this.held = null;
    await this.readErrors();
  }

  async readErrors() {
    const errors = await this.driver.executeScript("return window.pelmoraTest ? window.pelmoraTest.errors : []");
    this.errors.splice(0, this.errors.length, ...errors);
  }

  async goto(url) {
    await this.driver.get(url);
    for (const [source, args] of this.preloads) await this.evaluate(source, ...args);
  }

  // Page functions added before the page's scripts run where an engine can;
  // WebDriver classic runs them once the page has loaded.
  async evaluateOnNewDocument(fn, ...args) {
    this.preloads.push([fn, args]);
  }

  async call(script, args, selector) {
    const result = await this.driver.executeAsyncScript(script, args, selector);
    if (result.error) throw new Error(result.error);
    return result.value;
  }

  evaluate(fn, ...args) {
    return this.call(callScript(fn), args);
  }

  $eval(selector, fn, ...args) {
    return this.call(callScript(fn, "document.querySelector(arguments[1])"), args, selector);
  }

  $$eval(selector, fn, ...args) {
    return this.call(callScript(fn, "[...document.querySelectorAll(arguments[1])]"), args, selector);
  }

  async click(selector) {
    await (await this.driver.findElement({ css: selector })).click();
    await this.readErrors();
  }

  async focus(selector) {
    await this.$eval(selector, (e) => e.focus());
  }

  async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
    const began = Date.now();
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() - began > timeout) throw new Error(`Waiting failed: ${timeout}ms exceeded`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  waitForSelector(selector, options) {
    return this.waitForFunction((s) => document.querySelector(s) !== null, options, selector);
  }

  async setViewport({ width, height }) {
    // The window's outer size: MiniBrowser's frame around the page's view.
    const inner = await this.driver.executeScript("return [outerWidth - innerWidth, outerHeight - innerHeight]");
    await this.driver.manage().window().setRect({ width: width + inner[0], height: height + inner[1] });
  }

  // Chooses a file in a file input as a user does.
  async uploadFile(selector, file) {
    const input = await this.driver.findElement({ css: selector });
    await this.driver.executeScript("arguments[0].hidden = false", input);
    await input.sendKeys(file);
    await this.driver.executeScript("arguments[0].hidden = true", input);
  }

  // Written to `path`, and returned as base64 or as bytes, as puppeteer does.
  async screenshot({ path, encoding } = {}) {
    const data = await this.driver.takeScreenshot();
    if (path) require("node:fs").writeFileSync(path, data, "base64");
    return encoding === "base64" ? data : Buffer.from(data, "base64");
  }

  on() {}

  // The errors are read once more before the session ends, for the check
  // after the test.
  async close() {
    if (this.closed) return;
    try {
      await this.readErrors();
    } finally {
      this.closed = true;
      await this.driver.quit();
    }
  }
}

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// One WebKitWebDriver for a test file; each page is a session of its own.
async function launch() {
  const port = await freePort();
  const server = spawn(process.env.WEBKIT_WEBDRIVER || "/usr/bin/WebKitWebDriver", [`--port=${port}`],
    { stdio: "ignore" });
  const url = `http://127.0.0.1:${port}`;
  for (let k = 0; k < 100; ++k) {
    const up = await new Promise((resolve) => {
      net.connect(port, "127.0.0.1").on("connect", function () { this.end(); resolve(true); })
        .on("error", () => resolve(false));
    });
    if (up) break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const capabilities = {
    browserName: "MiniBrowser",
    "webkitgtk:browserOptions": { binary: kMiniBrowser, args: ["--automation"] },
  };
  let current = null;
  return {
    // The driver holds one session at a time: a new page ends the last one,
    // which a failed test may have left open.
    async newPage() {
      if (current) await current.close();
      const driver = await new Builder().usingServer(url).withCapabilities(capabilities).build();
      await driver.manage().setTimeouts({ script: 60000 });
      current = new Page(driver);
      return current;
    },
    async close() {
      if (current) await current.close();
      server.kill();
    },
  };
}

module.exports = { launch };
