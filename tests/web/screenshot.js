// Takes docs/web-screenshot.png: the page in headless Chromium after the
// sample program was assembled and run, as the window's screenshot shows it;
// then docs/web-screenshot-<w>x<h>.png, the whole viewport of a zoomed
// laptop, a tablet and a phone held sideways, where the window is scaled;
// last docs/web-screenshot-cycle.png, the 命令サイクル panel beside the
// window on the execute phase of the sample's add, after its load was
// stepped. Run by scripts/web-screenshot.sh.
"use strict";
const path = require("node:path");
const { launch, openPage } = require("./browser");
const d = require("./driver");

(async () => {
  const browser = await launch();
  try {
    const page = await openPage(browser);
    await d.click(page, "Button4");
    await d.click(page, "Button1");
    await page.mouse.move(0, 0);
    const window = await page.$("#Form1");
    await window.screenshot({ path: path.resolve(__dirname, "../../docs/web-screenshot.png") });
    for (const [width, height] of [[911, 512], [1024, 768], [844, 390]]) {
      await page.setViewport({ width, height });
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      await page.screenshot({ path: path.resolve(__dirname, `../../docs/web-screenshot-${width}x${height}.png`) });
    }
    const cycle = await openPage(browser);
    await cycle.setViewport({ width: 1300, height: 560 });
    await d.click(cycle, "Button4");
    await d.click(cycle, "Button2");
    await d.choose(cycle, "Run1", "Cycle1");
    await d.click(cycle, "CyclePhase1");
    await d.click(cycle, "CyclePhase1");
    await cycle.mouse.move(0, 0);
    await cycle.screenshot({ path: path.resolve(__dirname, "../../docs/web-screenshot-cycle.png") });
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
