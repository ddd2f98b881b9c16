// The window on small touch screens: it scales as a whole to fit the
// viewport, so that the status line stays in view, never grows past its
// size, and takes pointer input where it is drawn. A touch screen is a
// coarse pointer: Chromium's touch emulation, or Firefox's preference.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser, engine } = require("./browser");

const shared = useBrowser(undefined, { firefoxPrefs: { "ui.primaryPointerCapabilities": 1 } });

// A 1366×768 laptop at 150%, a 1024×768 tablet, a phone held sideways.
const kSmall = [[911, 512], [1024, 768], [844, 390]];

async function box(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  });
}

async function resize(page, width, height) {
  await page.setViewport({ width, height, hasTouch: engine === "chromium" });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

test("on a touch screen the whole window and its status line lie within small viewports, in the window's proportions", async () => {
  const page = await openPage(shared.browser);
  await resize(page, 760, 560);
  const size = await page.$eval("#Form1", (e) => [e.offsetWidth, e.offsetHeight]);
  for (const [width, height] of kSmall) {
    await resize(page, width, height);
    const where = `${width}×${height}`;
    for (const id of ["Form1", "StatusBar1"]) {
      const b = await box(page, `#${id}`);
      assert.ok(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height, `${id} at ${where}`);
    }
    const form = await box(page, "#Form1");
    assert.ok(Math.abs(form.width / form.height - size[0] / size[1]) < 0.01, `proportions at ${where}`);
    // The page itself does not scroll.
    assert.deepEqual(await page.evaluate(() => [document.documentElement.scrollWidth <= innerWidth,
      document.documentElement.scrollHeight <= innerHeight]), [true, true], where);
  }
  // A large screen shows the window at its own size.
  await resize(page, 1920, 1080);
  const big = await box(page, "#Form1");
  assert.deepEqual([big.width, big.height], size);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("when scaled, the scroll bar's arrows, trough and thumb take the pointer where they are drawn", async () => {
  const page = await openPage(shared.browser);
  await resize(page, 844, 390);
  const position = () => page.$eval("#ScrollBar1", (e) => Number(e.getAttribute("aria-valuenow")));
  const click = async (selector, dy = 0) => {
    const b = await box(page, selector);
    await page.mouse.click(b.left + b.width / 2, b.top + b.height / 2 + dy);
  };
  // Each row: what is clicked, then the position after it.
  await click("#ScrollBar1 .down");
  assert.equal(await position(), 1);
  await click("#ScrollBar1 .up");
  assert.equal(await position(), 0);
  const trough = await box(page, "#ScrollBar1 .trough");
  await page.mouse.click(trough.left + trough.width / 2, trough.bottom - 2);
  assert.ok(await position() > 0, "a click below the thumb moves down");
  // The thumb dragged to the trough's bottom reaches the end; from the
  // middle, where no arrow takes the touch before it.
  await page.evaluate(() => window.pelmora.scrollBar.setPosition(4000));
  const thumb = await box(page, "#ScrollBar1 .thumb");
  await page.mouse.move(thumb.left + thumb.width / 2, thumb.top + thumb.height / 2);
  await page.mouse.down();
  await page.mouse.move(thumb.left + thumb.width / 2, trough.bottom - (thumb.bottom - thumb.top) / 2, { steps: 5 });
  await page.mouse.up();
  assert.equal(await position(), 8176);
  assert.deepEqual(page.errors, []);
  await page.close();
});
