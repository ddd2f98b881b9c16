// The page's look in its themes: a disabled button greyed as the window
// greys it, in every engine; in the dark scheme, every text readable on its
// ground, marks included.
"use strict";
const path = require("node:path");
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser, chromiumOnly } = require("./browser");
const d = require("./driver");
const { decodePng, coloursIn } = require("./png");

const shared = useBrowser();
const kAssignment = path.join(__dirname, "../../examples/sum/assignment.toml");

// The darkest grey level drawn in a box (its text, on a light ground).
async function darkest(page, selector) {
  const box = await page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left + 3, top: r.top + 3, width: r.width - 6, height: r.height - 6 };
  });
  const image = decodePng(Buffer.from(await page.screenshot({ encoding: "base64" }), "base64"));
  let least = 255;
  for (const key of coloursIn(image, box).keys()) {
    least = Math.min(least, Math.max(...key.split(",").map(Number)));
  }
  return least;
}

test("a disabled button is drawn grey, an enabled one black", async () => {
  const page = await openPage(shared.browser);
  await page.setViewport({ width: 1400, height: 800 });
  await d.openAssignment(page, kAssignment);
  assert.equal(await page.$eval("#AssignmentWindow1_LoadButton1", (e) => e.disabled), true);
  // Each row: the button, and the range its text's darkest level lies in.
  const cases = [["#AssignmentWindow1_CheckButton1", 0, 80], ["#AssignmentWindow1_LoadButton1", 150, 215]];
  for (const [selector, low, high] of cases) {
    const level = await darkest(page, selector);
    assert.ok(level >= low && level <= high, `${selector}: ${level}`);
  }
  await page.close();
});

// WCAG's contrast ratio of two colours "rgb(r, g, b)".
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/\d+(\.\d+)?/g).slice(0, 3).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

test("in the dark scheme every text stands out from its ground, on the marks too",
  { skip: chromiumOnly("a colour scheme to emulate") }, async () => {
  const page = await openPage(shared.browser);
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  const readable = async (pairs) => {
    for (const [text, ground] of pairs) {
      const [colour, background] = await page.evaluate((t, g) => {
        const shown = (e) => getComputedStyle(e).backgroundColor;
        let under = document.querySelector(g);
        while (under && /rgba\(.*, 0\)|transparent/.test(shown(under))) under = under.parentElement;
        return [getComputedStyle(document.querySelector(t)).color, shown(under)];
      }, text, ground);
      assert.ok(contrast(colour, background) >= 4.5, `${text} on ${ground}: ${colour} on ${background}`);
    }
  };
  await d.type(page, "Memo2", "    lod A\n");
  await d.click(page, "Button4");
  await readable([["#Memo2", "#Memo2_Backdrop .line.error"]]);
  await d.type(page, "Memo2", "    load A\n    store B\n    add A\n    stop\nA   5\nB   0\n");
  await d.click(page, "Button4");
  await d.click(page, "Button2");
  await d.click(page, "Button2");
  // Each row: where the text is drawn, and the element whose ground is under it.
  await readable([["#Memo1", "#Memo1_Backdrop"], ["#Memo2", "#Memo2_Backdrop .line.next"],
    ["#Memo1", "#Memo1_Backdrop .line.operand"], ["#Memo1", "#Memo1_Backdrop .line.stored"],
    ["#Edit1", "#Edit1"], ["#Button2", "#Button2"], ["#Label1", "#Client"], ["#StatusBar1", "#Client"],
    ["#File1", "#MainMenu1"], ["#Form1_Caption", "#Form1 .caption"]]);
  await page.close();
});
