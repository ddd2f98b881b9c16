// The page on a touch screen, by Chromium's touch emulation: hit areas of
// at least 40 px around the scroll bar's arrows and thumb and the menu
// titles, with the drawing as it was; menu items 40 px tall; a swipe over
// the memory view, a tap on the trough and a long press on an arrow.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser, chromiumOnly } = require("./browser");
const d = require("./driver");

const shared = useBrowser();
const skip = chromiumOnly("touch emulation");

async function touchPage() {
  const page = await openPage(shared.browser);
  await page.setViewport({ width: 760, height: 560, hasTouch: true });
  return page;
}

const position = (page) => page.evaluate(() => window.pelmora.scrollBar.position());

// The centre of an element's box on screen.
async function centre(page, selector) {
  return page.$eval(selector, (e) => {
    const box = e.getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  });
}

test("the scroll bar's arrows and thumb and the menu titles take taps 40 px wide, drawn as before",
  { skip }, async () => {
  const page = await openPage(shared.browser);
  const boxes = (p) => p.$$eval(".scrollbar .arrow, .scrollbar .thumb, .menutitle, #Memo1, #Memo2",
    (list) => list.map((e) => JSON.stringify(e.getBoundingClientRect())));
  const drawn = await boxes(page);
  const shot = await page.screenshot({ encoding: "base64" });
  await page.setViewport({ width: 760, height: 560, hasTouch: true });
  assert.deepEqual(await boxes(page), drawn);
  assert.equal(await page.screenshot({ encoding: "base64" }), shot);
  // Each row: the element, and where the thumb is. Next to the thumb, an
  // arrow takes the taps.
  const targets = [[".scrollbar .up", 0], [".scrollbar .down", 8176], [".scrollbar .thumb", 4000],
    ["#File1", 0], ["#Run1", 0], ["#Help1", 0]];
  for (const [selector, thumbAt] of targets) {
    await page.evaluate((p) => window.pelmora.scrollBar.setPosition(p), thumbAt);
    const hits = await page.$eval(selector, (e) => {
      const box = e.getBoundingClientRect();
      const [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
      return [[-20, 0], [19, 0], [0, -19], [0, 19]].map(([dx, dy]) => {
        const hit = document.elementFromPoint(x + dx, y + dy);
        return hit === e || e.contains(hit);
      });
    });
    assert.deepEqual(hits, [true, true, true, true], selector);
  }
  await page.close();
});

test("an open menu draws its items 40 px tall on a touch screen", { skip }, async () => {
  const page = await touchPage();
  await page.tap("#Run1");
  const heights = await page.$$eval("#Run1 + .menuitems button", (items) => items.map((i) => i.offsetHeight));
  assert.ok(heights.length > 0 && heights.every((h) => h >= 40), String(heights));
  await page.close();
});

test("a swipe over the memory view scrolls it, a row for each row's height", { skip }, async () => {
  const page = await touchPage();
  const [x, y] = await centre(page, "#Memo1");
  // Each row: the finger's moves from the middle, and the position after.
  const swipes = [[[-21 * 5], 5], [[-21 * 3, -21 * 8], 13], [[40], 12], [[21 * 100], 0]];
  for (const [moves, expected] of swipes) {
    const touch = await page.touchscreen.touchStart(x, y);
    for (const dy of moves) await touch.move(x, y + dy);
    await touch.end();
    assert.equal(await position(page), expected, String(moves));
  }
  assert.equal((await d.rows(page))[0].slice(0, 4), "0000");
  await page.close();
});

test("a tap on the trough moves one row, and a finger held on an arrow speeds up", { skip }, async () => {
  const page = await touchPage();
  const trough = await page.$eval(".scrollbar .trough", (e) => {
    const box = e.getBoundingClientRect();
    return [box.left + box.width / 2, box.bottom - 30];
  });
  await page.touchscreen.tap(...trough);
  assert.equal(await position(page), 1);
  await page.touchscreen.tap(...trough);
  assert.equal(await position(page), 2);
  // Held for three seconds, the down arrow moves far more than its 53
  // repeats of one row; the mouse keeps the one-row pace.
  const arrow = await centre(page, ".scrollbar .down");
  const touch = await page.touchscreen.touchStart(...arrow);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  await touch.end();
  const held = await position(page);
  assert.ok(held > 100, `moved to ${held}`);
  await page.evaluate(() => window.pelmora.scrollBar.setPosition(0));
  await page.mouse.move(...arrow);
  await page.mouse.down();
  await new Promise((resolve) => setTimeout(resolve, 3000));
  await page.mouse.up();
  const clicked = await position(page);
  assert.ok(clicked > 40 && clicked <= 60, `moved to ${clicked}`);
  await page.close();
});

// Each row: where the tap is, and a text its tooltip holds. The sample's
// word A (row 8) is -8; the status line keeps its message.
test("a tap on a field or a memory row shows its tooltip beside the finger, and the next touch hides it",
  { skip }, async () => {
  const page = await touchPage();
  await d.click(page, "Button4");
  const message = await d.status(page);
  const rowOf = (row) => page.$eval("#Memo1", (e, r) => {
    const box = e.getBoundingClientRect();
    return [box.left + 60, box.top + e.clientTop + 1 + 21 * r + 10];
  }, row);
  const taps = [[await centre(page, "#Edit1"), "0"], [await centre(page, "#Edit2"), "0"], [await rowOf(8), "-8"]];
  for (const [[x, y], text] of taps) {
    await page.touchscreen.tap(x, y);
    const tip = await page.$eval("#TouchTip1", (e) => {
      const box = e.getBoundingClientRect();
      return { hidden: e.hidden, text: e.textContent, top: box.top };
    });
    assert.equal(tip.hidden, false, `at ${x}, ${y}`);
    assert.ok(tip.text.includes(text), tip.text);
    assert.ok(tip.top > y, "below the finger");
    assert.equal(await d.status(page), message);
  }
  await page.touchscreen.tap(...(await centre(page, "#Label1")));
  assert.equal(await page.$eval("#TouchTip1", (e) => e.hidden), true);
  await page.close();
});
