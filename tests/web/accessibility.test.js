// axe-core's rules of WCAG 2.0 to 2.2 A and AA and its best practices on the
// page in each of its states, one page load for them all, and on the user
// guide and the exercise list.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { openPage, useBrowser, site } = require("./browser");
const d = require("./driver");

const shared = useBrowser();
const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const kRuleSets = ["wcag2a", "wcag2aa", "wcag21aa", "wcag22aa", "best-practice"];
const sum = path.resolve(__dirname, "../../examples/sum");

// axe's script goes in through the driver, which the page's policy does not
// hold; WebKit's driver takes a script body.
async function addAxe(page) {
  if (page.driver) return page.driver.executeScript(`${axeSource}; return true;`);
  return page.evaluate(`${axeSource}; true`);
}

// The violations as "rule: the elements it found", empty when none.
async function violations(page) {
  return page.evaluate(async (tags) => {
    const result = await window.axe.run(document, { runOnly: { type: "tag", values: tags } });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  }, kRuleSets);
}

// Each state is reached from the one before it, in one page.
test("axe finds no violation on the page in any of its states", async () => {
  const page = await openPage(shared.browser);
  await addAxe(page);
  const states = [
    ["start", async () => {}],
    ["assembled", () => d.click(page, "Button4")],
    ["after a run", () => d.click(page, "Button1")],
    ["the 課題 panel open, checked", async () => {
      await d.openAssignment(page, path.join(sum, "assignment.toml"));
      await d.click(page, "AssignmentWindow1_CheckButton1");
    }],
    ["the 命令サイクル panel open", () => d.choose(page, "Run1", "Cycle1")],
    ["the 命令の一覧 open", () => d.choose(page, "Help1", "Instructions1")],
    ["the version dialog open", async () => {
      await page.click("#FormInstructions_OkButton");
      await page.click("#Help1");
      await page.click("#N1");
      await page.waitForFunction(() => document.getElementById("Form2").open);
    }],
  ];
  const found = {};
  for (const [state, reach] of states) {
    await reach();
    const list = await violations(page);
    if (list.length) found[state] = list;
  }
  assert.deepEqual(found, {});
  await page.close();
});

test("axe finds no violation on the user guide and the exercise list", async () => {
  const found = {};
  for (const file of ["guide-ja.html", "exercises/index.html"]) {
    const page = await openPage(shared.browser, { url: "file://" + path.join(site, file), ready: false });
    await addAxe(page);
    const list = await violations(page);
    if (list.length) found[file] = list;
    await page.close();
  }
  assert.deepEqual(found, {});
});

// The guide's code blocks scroll sideways by keys: each takes the focus.
test("the guide's code blocks take the focus and have names", async () => {
  const page = await openPage(shared.browser, { url: "file://" + path.join(site, "guide-ja.html"), ready: false });
  const blocks = await page.$$eval("pre", (pres) => pres.map((pre) => ({
    tabIndex: pre.tabIndex, name: pre.getAttribute("aria-label"),
  })));
  assert.ok(blocks.length > 0);
  assert.deepEqual(blocks.filter((b) => b.tabIndex !== 0 || !b.name), []);
  assert.equal(new Set(blocks.map((b) => b.name)).size, blocks.length, "each block's name is its own");
  await page.close();
});
