// The page in Windows' contrast themes (forced colours): every mark keeps a
// frame of its own kind in the theme's colours, the gutter's error number is
// inverted, the scroll bar keeps its thumb and arrows, focus shows, and the
// cycle drawing's lit parts stand out. Chromium emulates forced colours by
// its protocol, Firefox by a preference of its profile; WebKitGTK has none.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser, engine } = require("./browser");
const d = require("./driver");
const { decodePng, coloursIn } = require("./png");

const shared = useBrowser(undefined, { firefoxPrefs: { "browser.display.document_color_use": 2 } });
const skip = engine === "webkit" ? "WebKitGTK has no forced colours" : false;

// A program whose second step leaves the three marks of the memory view at
// once: the next instruction (row 2), the word it reads (A, row 4) and the
// word just stored (B, row 5).
const kProgram = "    load A\n    store B\n    add A\n    stop\nA   5\nB   0\n";

async function forceColours(page) {
  if (engine === "chromium") {
    const session = await page.createCDPSession();
    await session.send("Emulation.setEmulatedMedia", { features: [{ name: "forced-colors", value: "active" }] });
  }
  assert.equal(await page.evaluate(() => matchMedia("(forced-colors: active)").matches), true);
}

// The theme's colours as "r,g,b", as the browser paints them: patches in
// the bottom right corner, read from a screenshot.
const kSystemColours = ["Highlight", "Canvas", "CanvasText", "ButtonText"];
async function systemColours(page) {
  await page.evaluate((names) => {
    names.forEach((name, k) => {
      const patch = document.createElement("div");
      patch.className = "probe";
      patch.style.cssText = `position: fixed; right: ${8 * k}px; bottom: 0; width: 8px; height: 8px;
        forced-color-adjust: none; background: ${name}`;
      document.body.append(patch);
    });
  }, kSystemColours);
  const image = await shot(page);
  await page.evaluate(() => document.querySelectorAll(".probe").forEach((patch) => patch.remove()));
  return Object.fromEntries(kSystemColours.map((name, k) =>
    [name, image.at(image.width - 8 * k - 4, image.height - 4).join(",")]));
}

async function boxOf(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

async function shot(page) {
  return decodePng(Buffer.from(await page.screenshot({ encoding: "base64" }), "base64"));
}

// Whether two colours "r,g,b" differ by no more than antialiasing does.
function near(a, b) {
  const [x, y] = [a.split(","), b.split(",")];
  return x.every((v, k) => Math.abs(v - y[k]) <= 12);
}

// How many pixels of a box's colours are near `colour`, and of all.
function share(colours, colour) {
  let count = 0;
  let all = 0;
  for (const [key, n] of colours) {
    all += n;
    if (near(key, colour)) count += n;
  }
  return { count, all };
}

// The longest run of `colour` along the row `y` of a box, and its share of
// the row: a solid frame runs the whole width, a dashed one in dashes longer
// than a dotted one's dots.
function runAlong(image, box, y, colour) {
  let longest = 0;
  let run = 0;
  let count = 0;
  for (let x = Math.ceil(box.left); x < Math.floor(box.left + box.width); ++x) {
    const here = near(image.at(x, Math.floor(y)).join(","), colour);
    run = here ? run + 1 : 0;
    count += here ? 1 : 0;
    longest = Math.max(longest, run);
  }
  return { longest, share: count / box.width };
}

test("under forced colours every mark, the gutter's error, the scroll bar, focus and the drawing stay visible",
  { skip }, async () => {
  const page = await openPage(shared.browser);
  await page.setViewport({ width: 1400, height: 900 });
  await forceColours(page);
  const colour = await systemColours(page);
  assert.notEqual(colour.Highlight, colour.Canvas);

  await d.type(page, "Memo2", kProgram);
  await d.click(page, "Button4");
  await d.click(page, "Button2");
  await d.click(page, "Button2");
  let image = await shot(page);
  // Each row: the mark, the colour of its frame, and the kind of frame.
  const marks = [["#Memo1_Backdrop .line.next", "solid"], ["#Memo1_Backdrop .line.operand", "dashed"],
    ["#Memo1_Backdrop .line.stored", "dotted"], ["#Memo2_Backdrop .line.next", "solid"]];
  const runs = {};
  for (const [selector, kind] of marks) {
    const box = await boxOf(page, selector);
    const along = runAlong(image, box, box.top + 0.5, colour.Highlight);
    runs[kind] = along.longest;
    assert.ok(along.share > 0.3, `${selector}: ${JSON.stringify(along)}`);
    // Its side too, where no text is drawn.
    const side = coloursIn(image, { left: box.left + box.width - 2, top: box.top, width: 2, height: box.height });
    assert.ok(share(side, colour.Highlight).count > 0, `${selector} side: ${JSON.stringify([...side])}`);
  }
  assert.ok(runs.solid > 100, JSON.stringify(runs));
  assert.ok(runs.dashed < runs.solid / 4 && runs.dashed > runs.dotted, JSON.stringify(runs));

  // The scroll bar: a thumb in the button text colour on the theme's ground,
  // and arrows whose triangles are drawn, not squares.
  const thumb = coloursIn(image, await boxOf(page, "#ScrollBar1 .thumb"));
  const thumbShare = share(thumb, colour.ButtonText);
  assert.ok(thumbShare.count > 0.8 * thumbShare.all, JSON.stringify([...thumb]));
  for (const arrow of ["up", "down"]) {
    const box = await boxOf(page, `#ScrollBar1 .${arrow}`);
    const inner = coloursIn(image, { left: box.left + 3, top: box.top + 2, width: box.width - 6, height: box.height - 4 });
    const drawn = share(inner, colour.ButtonText);
    assert.ok(drawn.count > 6 && drawn.count < drawn.all * 0.7, `${arrow} arrow: ${JSON.stringify([...inner])}`);
  }

  // Focus, moved by the keyboard: a frame in the highlight colour.
  await page.focus("#Button4");
  await page.keyboard.press("Tab");
  const focused = await page.evaluate(() => document.activeElement.id);
  const focusBox = await boxOf(page, `#${focused}`);
  image = await shot(page);
  const ring = coloursIn(image, { left: focusBox.left - 4, top: focusBox.top - 4,
    width: focusBox.width + 8, height: focusBox.height + 8 });
  assert.ok(share(ring, colour.Highlight).count > 2 * focusBox.width, `focus on ${focused}: ${JSON.stringify([...ring])}`);

  // The cycle drawing: a lit part filled with the highlight colour.
  await d.choose(page, "Run1", "Cycle1");
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  image = await shot(page);
  const lit = coloursIn(image, await boxOf(page, "#CycleView1_Drawing .lit rect"));
  const litShare = share(lit, colour.Highlight);
  assert.ok(litShare.count > 0.5 * litShare.all, JSON.stringify([...lit]));

  // An error line: a double frame in the text colour, its gutter number inverted.
  await d.choose(page, "Run1", "Cycle1");
  await page.evaluate(() => document.getElementById("CycleView1_CloseBox").click());
  await d.type(page, "Memo2", "    load A\n    lod A\nA 1\n");
  await d.click(page, "Button4");
  image = await shot(page);
  const error = await boxOf(page, "#Memo2_Backdrop .line.error");
  assert.ok(runAlong(image, error, error.top + 0.5, colour.CanvasText).longest > 100);
  assert.ok(runAlong(image, error, error.top + 3.5, colour.CanvasText).longest > 100);
  assert.ok(runAlong(image, error, error.top + 1.5, colour.CanvasText).longest < 20, "a double frame");
  const pane = await boxOf(page, "#Memo2_Backdrop");
  const gutter = coloursIn(image, { left: pane.left + 2, top: error.top, width: error.left - pane.left - 6,
    height: error.height });
  const gutterShare = share(gutter, colour.CanvasText);
  assert.ok(gutterShare.count > 0.5 * gutterShare.all, JSON.stringify([...gutter]));
  await page.close();
});
