// Takes docs/class-page.png, the class page with the sum exercise chosen
// and a class's zip added, and docs/class-page-results.png, the same class
// graded, a failed case's reason open, at a school laptop's 1366x768, in
// headless Chromium. Run by scripts/web-screenshot.sh.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { launch, openPage, site } = require("./browser");
const { makeZip } = require("./zip-maker");

const repo = path.resolve(__dirname, "../..");
const docs = path.join(repo, "docs");

function classZip(file) {
  const read = (name) => fs.readFileSync(path.join(repo, "examples/sum", name));
  const model = read("model.pel");
  const renamed = Buffer.from(model.toString("utf8").replace(/\bSum\b/g, "Total"));
  const entries = [
    ["1年1組/青木 花子/課題1.pel", model], ["1年1組/井上 次郎/課題1.pel", read("wrong.pel")],
    ["1年1組/上田 三郎/課題1.pel", model], ["1年1組/江藤 四郎/課題1.pel", renamed],
    ["1年1組/大野 五月/課題1.pel", read("wrong.pel")], ["1年1組/大野 五月/メモ.docx", Buffer.from("x")],
  ];
  fs.writeFileSync(file, makeZip(entries.map(([name, data]) => ({ name, data, utf8Flag: true, deflate: true }))));
}

(async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pelmora-class-shot-"));
  const browser = await launch();
  try {
    const zip = path.join(folder, "1年1組-課題1.zip");
    classZip(zip);
    const page = await openPage(browser, { url: "file://" + path.join(site, "class.html"), ready: false });
    await page.setViewport({ width: 1366, height: 768 });
    await page.waitForFunction(() => document.body.dataset.ready === "true");
    await page.select("#ExerciseList1", "sum");
    await page.waitForFunction(() => !document.getElementById("AssignmentShown1").hidden);
    await (await page.$("#FilesInput1")).uploadFile(zip);
    await (await page.$("#ModelsInput1")).uploadFile(path.join(repo, "examples/sum/model.pel"));
    await page.waitForFunction(() => !document.getElementById("Grade1").disabled
      && document.getElementById("ModelsNote1").textContent !== "");
    await page.screenshot({ path: path.join(docs, "class-page.png") });
    await page.click("#Grade1");
    await page.waitForFunction(() => document.body.dataset.graded === "true");
    await page.$eval("#ResultsTable1 tbody details", (details) => { details.open = true; });
    await page.$eval("#Results1", (results) => results.scrollIntoView());
    await page.mouse.move(0, 0);
    await page.screenshot({ path: path.join(docs, "class-page-results.png") });
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
})();
