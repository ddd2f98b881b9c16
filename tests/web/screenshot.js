// Takes docs/web-screenshot.png: the page in headless Chromium after the
// sample program was assembled and run, as the window's screenshot shows it;
// then docs/web-screenshot-<engine>-<w>x<h>.png, the whole viewport of a
// zoomed laptop, a tablet and a phone held sideways, with a mouse (the
// window keeps its size and the page scrolls), in the engine that
// PELMORA_ENGINE names; docs/web-panels-<engine>-<w>x<h>.png, the 課題 and
// 命令サイクル panels where they open, at school devices' sizes (in Chromium
// also as touch screens, where the window scales); and in Chromium
// docs/web-screenshot-cycle.png. Run by scripts/web-screenshot.sh for each
// engine; in Chromium also docs/web-screenshot-marks.png, the look-alike
// marks.
"use strict";
const path = require("node:path");
const { launch, openPage, engine } = require("./browser");
const d = require("./driver");

const docs = path.resolve(__dirname, "../../docs");

// docs/web-screenshot-cycle.png: the 命令サイクル view beside the window,
// in the execute phase of the sample's first instruction.
async function cycleScreenshot(browser) {
  const page = await openPage(browser);
  await page.setViewport({ width: 1540, height: 540 });
  await d.click(page, "Button4");
  await d.choose(page, "Run1", "Cycle1");
  await d.click(page, "CycleView1_PhaseButton1");
  await d.click(page, "CycleView1_PhaseButton1");
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(docs, "web-screenshot-cycle.png") });
  await page.close();
}

// docs/web-screenshot-marks.png: a program with a full-width label, a tab
// after a data label and a line that wraps, marked in the source pane, and
// the 課題 view's hint after 確認.
async function marksScreenshot(browser) {
  const page = await openPage(browser);
  await page.setViewport({ width: 1280, height: 620 });
  await d.openAssignment(page, path.resolve(__dirname, "../../examples/sum/assignment.toml"));
  await d.paste(page, "Memo2", ["    load A", "    add B", "    store Ｓｕｍ", "    stop",
    "A\t0", "B 0", "Sum 0  合計を入れる語。アセンブラーはこの説明を読まない"].join("\n"));
  await d.click(page, "AssignmentWindow1_CheckButton1");
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(docs, "web-screenshot-marks.png") });
  await page.close();
}

// The 課題 and 命令サイクル panels opened one after the other, as placed.
async function panelScreenshots(browser) {
  const sizes = engine === "chromium"
    ? [[1366, 645, false], [911, 512, false], [768, 1024, true], [844, 390, true]] : [[1366, 645, false]];
  for (const [width, height, touch] of sizes) {
    const page = await openPage(browser);
    await page.setViewport({ width, height, hasTouch: touch });
    await d.click(page, "Button4");
    // The shipped site has no hooks: the panel showing says the file was read.
    await page.click("#File1");
    await page.click("#OpenAssignment1");
    const file = path.join(__dirname, "../../examples/sum/assignment.toml");
    if (page.uploadFile) await page.uploadFile("#OpenAssignmentDialog1", file);
    else await (await page.$("#OpenAssignmentDialog1")).uploadFile(file);
    await page.waitForFunction(() => !document.getElementById("AssignmentWindow1").hidden);
    await d.choose(page, "Run1", "Cycle1");
    await page.mouse.move(0, 0);
    await page.screenshot({ path: path.join(docs, `web-panels-${engine}-${width}x${height}.png`) });
    await page.close();
  }
}

(async () => {
  const browser = await launch();
  try {
    const page = await openPage(browser);
    await d.click(page, "Button4");
    await d.click(page, "Button1");
    await page.mouse.move(0, 0);
    if (engine === "chromium") {
      const window = await page.$("#Form1");
      await window.screenshot({ path: path.join(docs, "web-screenshot.png") });
    }
    if (engine === "chromium") await cycleScreenshot(browser);
    if (engine === "chromium") await marksScreenshot(browser);
    for (const [width, height] of [[911, 512], [1024, 768], [844, 390]]) {
      await page.setViewport({ width, height });
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      await page.screenshot({ path: path.join(docs, `web-screenshot-${engine}-${width}x${height}.png`) });
    }
    await panelScreenshots(browser);
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
