// Zoom and the panels on school devices: with a mouse the window keeps its
// size at 200 % and 400 % (a smaller viewport at a higher pixel ratio), and
// at 320 px wide it can be scrolled to in whole; the panels (命令サイクル, 課題,
// 命令の一覧) open where they cover neither the memory view, the source pane
// nor the status line, else below the window, never taller than the
// viewport and with their controls on view; a panel clicked comes to the
// front.
"use strict";
const path = require("node:path");
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { openPage, useBrowser, engine } = require("./browser");
const d = require("./driver");

const shared = useBrowser();
const kAssignment = path.join(__dirname, "../../examples/sum/assignment.toml");

// Boxes in the page's coordinates.
async function pageBoxes(page, selectors) {
  return page.evaluate((list) => list.map((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { left: r.left + scrollX, top: r.top + scrollY, right: r.right + scrollX, bottom: r.bottom + scrollY };
  }), selectors);
}
const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5
  && b.top < a.bottom - 0.5;

async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

test("with a mouse, zoom enlarges the window: it keeps its size in CSS pixels, and the page scrolls to all of it",
  async () => {
  const page = await openPage(shared.browser);
  const own = await page.$eval("#Form1", (e) => [e.offsetWidth, e.offsetHeight]);
  // Each row: a 1366×645 laptop zoomed by `zoom`, or 320 px wide at 400 %.
  const sizes = [[683, 322, 2], [341, 161, 4], [320, 256, 4]];
  for (const [width, height, zoom] of sizes) {
    const where = `${width}×${height} at ${zoom * 100} %`;
    await page.setViewport({ width, height, deviceScaleFactor: zoom });
    await settle(page);
    const form = await page.$eval("#Form1", (e) => {
      const r = e.getBoundingClientRect();
      return { width: r.width, height: r.height, right: r.right + scrollX, bottom: r.bottom + scrollY };
    });
    assert.deepEqual([Math.round(form.width), Math.round(form.height)], own, where);
    // Nothing is cut off: the page reaches past the window's edges both ways.
    const reach = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
    assert.ok(reach[0] >= form.right && reach[1] >= form.bottom, `${where}: ${reach} for ${JSON.stringify(form)}`);
    // A caption's text keeps its 12 CSS px, that is 12 × zoom device pixels.
    assert.equal(await page.$eval("#Label1", (e) => getComputedStyle(e).fontSize), "12px", where);
  }
  await page.close();
});

// The devices, and whether each is a touch screen (coarse pointer: the
// window scales to fit), which only Chromium's driver can emulate.
const kDevices = [[1366, 645, false], [911, 512, false], [1024, 768, false], [768, 1024, true], [844, 390, true],
  [1920, 970, false]];

test("each panel opens clear of the panes and the status line where there is room, else below the window, with its controls on view",
  async () => {
  const page = await openPage(shared.browser);
  for (const [width, height, touch] of kDevices) {
    const where = `${width}×${height}`;
    await page.setViewport({ width, height, hasTouch: touch && engine === "chromium" });
    await settle(page);
    // Each row: how the panel opens, the panel, and its controls.
    const panels = [
      [() => d.openAssignment(page, kAssignment), "#AssignmentWindow1",
        ["#AssignmentWindow1_CloseBox", "#AssignmentWindow1_CheckButton1"]],
      [() => d.choose(page, "Run1", "Cycle1"), "#CycleView1", ["#CycleView1_CloseBox", "#CycleView1_PhaseButton1"]],
      [() => d.choose(page, "Help1", "Instructions1"), "#FormInstructions",
        ["#FormInstructions_CloseBox", "#FormInstructions_OkButton"]],
    ];
    const opened = [];
    for (const [open, panel, controls] of panels) {
      await page.evaluate(() => window.scrollTo(0, 0));
      await open();
      await settle(page);
      const [frame, ...kept] = await pageBoxes(page, [panel, "#Memo1", "#Memo2", "#StatusBar1"]);
      for (const [k, box] of kept.entries()) {
        assert.equal(overlaps(frame, box), false, `${panel} over ${["Memo1", "Memo2", "StatusBar1"][k]} at ${where}`);
      }
      assert.ok(frame.left >= 0 && frame.top >= 0, `${panel} at ${where}: ${JSON.stringify(frame)}`);
      assert.ok(frame.bottom - frame.top <= height + 0.5, `${panel} taller than ${where}`);
      // Every control of it on view, at the top of the others, as it opens.
      for (const control of controls) {
        const onTop = await page.$eval(control, (e) => {
          const r = e.getBoundingClientRect();
          const [x, y] = [r.left + r.width / 2, r.top + r.height / 2];
          const hit = document.elementFromPoint(x, y);
          return x >= 0 && y >= 0 && x < innerWidth && y < innerHeight && e.contains(hit)
            || JSON.stringify([x, y, innerWidth, innerHeight, hit && (hit.id || hit.className)]);
        });
        assert.equal(onTop, true, `${control} on view at ${where}`);
      }
      opened.push([panel, controls]);
    }
    // A panel clicked where it shows comes to the front: its buttons take
    // the clicks.
    for (const [panel, controls] of opened) {
      const spot = await page.$eval(panel, (e) => {
        e.scrollIntoView({ block: "nearest" });
        const r = e.getBoundingClientRect();
        for (let y = r.top + 4; y < r.bottom; y += 8) {
          for (let x = r.left + 4; x < r.right; x += 8) {
            const hit = document.elementFromPoint(x, y);
            if (hit && e.contains(hit) && !hit.closest("button")) return [x, y];
          }
        }
        return null;
      });
      assert.ok(spot, `${panel} shows somewhere at ${where}`);
      await page.mouse.click(spot[0], spot[1]);
      const front = await page.$eval(controls[1], (e) => {
        e.scrollIntoView({ block: "nearest" });
        const r = e.getBoundingClientRect();
        return e.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2));
      });
      assert.ok(front, `${panel} in front at ${where}`);
    }
    await page.evaluate(() => {
      for (const id of ["AssignmentWindow1_CloseBox", "CycleView1_CloseBox", "FormInstructions_CloseBox"]) {
        document.getElementById(id).click();
      }
    });
  }
  await page.close();
});
