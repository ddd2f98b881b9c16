// The class page (class.html): an assignment and a class's files graded in
// the worker, the rows, the summary and the similar files; the class graded
// both ways, the page's downloads against pelmora-run's outputs (CSV, JSON
// and feedback byte for byte, the spreadsheet cell by cell); zips as
// learning platforms and Windows' tools write them; the progress; the page
// with the network blocked; a file opened in the main page.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { openPage, useBrowser, serveSite, site, engine, chromiumOnly } = require("./browser");
const { makeZip, readZip } = require("./zip-maker");

const repo = path.resolve(__dirname, "../..");
const runner = process.env.PELMORA_RUN || path.join(repo, "build/src/cli/pelmora-run");
const fixtures = path.join(repo, "tests/batch/class");
const classUrl = "file://" + path.join(site, "class.html");
const shared = useBrowser();

// The class in a folder of its own, "klass", beside the assignment and a
// model solution, as a teacher keeps them: the batch tests' class (names a
// spreadsheet would misread, a copy, a renamed copy, an empty file...), a
// student's folder whose file shares a name with another's, and a file that
// is not a program.
const fixture = { folder: null, zip: null, scratch: null };
before(() => {
  fixture.scratch = fs.mkdtempSync(path.join(require("node:os").tmpdir(), "pelmora-class-"));
  const folder = path.join(fixture.scratch, "teacher");
  const klass = path.join(folder, "klass");
  fs.mkdirSync(path.join(klass, "other"), { recursive: true });
  for (const name of fs.readdirSync(fixtures).filter((n) => n.endsWith(".pel"))) {
    fs.copyFileSync(path.join(fixtures, name), path.join(klass, name));
  }
  fs.copyFileSync(path.join(fixtures, "other/model.pel"), path.join(klass, "other/model.pel"));
  fs.copyFileSync(path.join(fixtures, "model.pel"), path.join(klass, "copied_model.pel"));
  fs.writeFileSync(path.join(klass, "notes.md"), "メモ\n");
  fs.copyFileSync(path.join(fixtures, "model.pel"), path.join(folder, "model.pel"));
  fs.copyFileSync(path.join(fixtures, "spreadsheet.toml"), path.join(folder, "spreadsheet.toml"));
  fs.writeFileSync(path.join(folder, "bad.toml"), 'title = "壊れた課題"\n\n[[case]\nname = "x"\n');
  // The same class as a zip, its entries in another order than their paths.
  const entries = [];
  const walk = (dir) => {
    for (const name of fs.readdirSync(dir).reverse()) {
      const full = path.join(dir, name);
      if (fs.statSync(full).isDirectory()) walk(full);
      else entries.push({ name: path.relative(folder, full), data: fs.readFileSync(full), deflate: true, utf8Flag: true });
    }
  };
  walk(klass);
  fixture.zip = path.join(folder, "klass.zip");
  fs.writeFileSync(fixture.zip, makeZip(entries));
  fixture.folder = folder;
});
after(() => fs.rmSync(fixture.scratch, { recursive: true, force: true }));

async function openClassPage(options = {}) {
  const page = await openPage(shared.browser, { url: classUrl, ready: false, ...options });
  await page.waitForFunction(() => document.body.dataset.ready === "true", { timeout: 30000 });
  return page;
}

// Chooses files in one of the page's file inputs, one after another where
// the engine's driver takes one file at a time; the page adds them up.
async function choose(page, input, files) {
  if (page.uploadFile && engine === "webkit") {
    for (const file of files) await page.uploadFile(input, file);
  } else {
    await (await page.$(input)).uploadFile(...files);
  }
}

async function chooseAssignment(page, file) {
  await page.evaluate(() => { document.getElementById("AssignmentError1").dataset.seen = "wait"; });
  await choose(page, "#AssignmentInput1", [file]);
  await page.waitForFunction(() => document.getElementById("AssignmentError1").textContent !== ""
    || !document.getElementById("AssignmentShown1").hidden);
}

async function gradeClass(page) {
  await page.waitForFunction(() => !document.getElementById("Grade1").disabled);
  await page.click("#Grade1");
  await page.waitForFunction(() => document.body.dataset.graded === "true", { timeout: 60000 });
}

// Each row: [file, points, cases passed, each case's verdict].
async function resultRows(page) {
  return page.$$eval("#ResultsTable1 tbody tr", (rows) => rows.map((row) =>
    [...row.cells].map((cell) => (cell.querySelector("summary") || cell.querySelector(".filename") || cell)
      .textContent)));
}

// What the page's download buttons save, read from the blobs they make
// instead of saved (nothing is written to disk): base64 by button.
async function downloads(page, buttons) {
  return page.evaluate(async (ids) => {
    const made = [];
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      made.push(blob);
      return create.call(URL, blob);
    };
    const keep = (event) => {
      if (event.target.matches && event.target.matches("a[download]")) event.preventDefault();
    };
    document.addEventListener("click", keep, true);
    const saved = {};
    for (const id of ids) {
      const before = made.length;
      document.getElementById(id).click();
      while (made.length === before) {
        const problem = document.getElementById("DownloadError1").textContent;
        if (problem) throw new Error(problem);
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
      const bytes = new Uint8Array(await made[made.length - 1].arrayBuffer());
      let text = "";
      for (let k = 0; k < bytes.length; k += 0x8000) text += String.fromCharCode(...bytes.subarray(k, k + 0x8000));
      saved[id] = btoa(text);
    }
    document.removeEventListener("click", keep, true);
    URL.createObjectURL = create;
    return saved;
  }, buttons).then((saved) => Object.fromEntries(Object.entries(saved).map(([k, v]) => [k, Buffer.from(v, "base64")])));
}

function run(args) {
  try {
    return execFileSync(runner, args, { cwd: fixture.folder, stdio: ["ignore", "pipe", "ignore"] });
  } catch (error) {
    return error.stdout; // a class with failures exits with a status
  }
}

test("the class graded in the page gives pelmora-run's CSV, JSON, feedback and spreadsheet", async () => {
  const page = await openClassPage();
  await chooseAssignment(page, path.join(fixture.folder, "spreadsheet.toml"));
  assert.equal(await page.$eval("#AssignmentTitle1", (e) => e.textContent), "=課題");
  await choose(page, "#FilesInput1", [fixture.zip]);
  await choose(page, "#ModelsInput1", [path.join(fixture.folder, "model.pel")]);
  await gradeClass(page);
  const saved = await downloads(page, ["DownloadCsv1", "DownloadJson1", "DownloadFeedback1", "DownloadXlsx1"]);
  await page.close();

  const args = ["--assignment", "spreadsheet.toml"];
  assert.equal(saved.DownloadCsv1.toString("utf8"), run([...args, "--csv", "klass"]).toString("utf8"));
  assert.equal(saved.DownloadJson1.toString("utf8"), run([...args, "--json", "klass"]).toString("utf8"));
  const feedback = path.join(fixture.folder, "feedback");
  fs.rmSync(feedback, { recursive: true, force: true });
  run([...args, "--feedback", "feedback", "klass"]);
  const theirs = fs.readdirSync(feedback).sort();
  const ours = readZip(saved.DownloadFeedback1);
  assert.deepEqual(ours.map((e) => e.name).sort(), theirs);
  assert.ok(ours.every((e) => e.utf8Flag || /^[\x20-\x7e]*$/.test(e.name)), "non-ASCII names flagged as UTF-8");
  for (const entry of ours) {
    assert.equal(entry.data.toString("utf8"), fs.readFileSync(path.join(feedback, entry.name), "utf8"), entry.name);
  }
  const xlsx = path.join(fixture.folder, "page.xlsx");
  fs.writeFileSync(xlsx, saved.DownloadXlsx1);
  run([...args, "--similar", "--model", "model.pel", "--xlsx", "run.xlsx", "klass"]);
  execFileSync("/usr/bin/python3", [path.join(__dirname, "compare-xlsx.py"), path.join(fixture.folder, "run.xlsx"), xlsx],
    { stdio: ["ignore", "inherit", "inherit"] });
});

test("the whole flow: an assignment, files chosen, rows, summary, similar files, sorting", async () => {
  const page = await openClassPage();
  // An assignment that cannot be used says where, as pelmora-run does.
  await chooseAssignment(page, path.join(fixture.folder, "bad.toml"));
  assert.match(await page.$eval("#AssignmentError1", (e) => e.textContent), /bad\.toml:3:\d+/);
  assert.equal(await page.$eval("#Grade1", (e) => e.disabled), true);
  // One of the site's exercises.
  await page.evaluate(() => {
    const list = document.getElementById("ExerciseList1");
    list.value = "sum";
    list.dispatchEvent(new Event("change"));
  });
  await page.waitForFunction(() => document.getElementById("AssignmentTitle1").textContent === "課題1 足し算");
  assert.deepEqual(await page.$$eval("#AssignmentCases1 tbody tr", (rows) => rows.map((r) => r.cells[0].textContent)),
    ["2 + 3", "負の数", "同じ数", "32 ビットで折り返す"]);
  const klass = path.join(fixture.folder, "klass");
  await choose(page, "#FilesInput1", ["copied_model.pel", "renamed.pel", "wrong_copy.pel", "empty.pel", "notes.md"]
    .map((name) => path.join(klass, name)));
  await choose(page, "#ModelsInput1", [path.join(fixture.folder, "model.pel")]);
  await gradeClass(page);
  assert.equal(await page.$eval("#ProgressText1", (e) => e.textContent), "4/4");
  const rows = await resultRows(page);
  assert.deepEqual(rows.map((r) => r[0]), ["copied_model.pel", "empty.pel", "renamed.pel", "wrong_copy.pel"]);
  assert.deepEqual(rows[0].slice(1), ["4/4", "4/4", "合格", "合格", "合格", "合格"]);
  assert.equal(rows[1][3], "ファイルが空です");
  assert.deepEqual(await page.$$eval("#Skipped1 li", (items) => items.map((li) => li.textContent)), ["notes.md"]);
  // A failed case's reason on demand.
  const reason = await page.$eval("#ResultsTable1 tbody tr:nth-child(4) details", (details) => {
    details.open = true;
    return details.querySelector("div").textContent;
  });
  assert.notEqual(reason, "");
  // The copy of the model and its renamed copy are marked so, and grouped
  // with the model.
  assert.deepEqual(await page.$$eval("#ResultsTable1 tbody tr", (trs) => trs.map((tr) => tr.querySelector(".modelmark")?.textContent ?? "")),
    ["模範解答と同じ", "", "模範解答と同じ", ""]); // renamed.pel only renames the labels
  const groups = await page.$$eval("#Similar1 section", (sections) => sections.map((s) =>
    [s.querySelector("h4").textContent, [...s.querySelectorAll("li")].map((li) => li.textContent)]));
  assert.ok(groups.some(([heading, files]) => heading.includes("模範解答「model.pel」") && files.includes("copied_model.pel")),
    JSON.stringify(groups));
  // The summary counts each case's passes among the rows.
  const passes = [3, 4, 5, 6].map((column) => `${rows.filter((r) => r[column] === "合格").length}/4`);
  assert.deepEqual(await page.$$eval("#Summary1 tbody tr", (r) => r.map((row) => row.cells[1].textContent)), passes);
  // Sorting by points, then back by name, announced by aria-sort.
  await page.click("#ResultsTable1 thead th:nth-child(2) button");
  assert.equal(await page.$eval("#ResultsTable1 thead th:nth-child(2)", (th) => th.getAttribute("aria-sort")), "descending");
  assert.equal(await page.$eval("#ResultsTable1 thead th:nth-child(1)", (th) => th.hasAttribute("aria-sort")), false);
  const byPoints = (await resultRows(page)).map((r) => Number(r[1].split("/")[0]));
  assert.deepEqual(byPoints, [...byPoints].sort((a, b) => b - a));
  await page.click("#ResultsTable1 thead th:nth-child(1) button");
  assert.equal(await page.$eval("#ResultsTable1 thead th:nth-child(1)", (th) => th.getAttribute("aria-sort")), "ascending");
  assert.deepEqual((await resultRows(page)).map((r) => r[0]), rows.map((r) => r[0]));
  await page.close();
});

// Zips as platforms and Windows' tools write them.
const kCp932Taro = Buffer.from("91be98592f835c837483672e70656c", "hex"); // 太郎/ソフト.pel
const kCp932Table = Buffer.from("955c2f89db91e82e747874", "hex"); // 表/課題.txt
const kProgram = "A 0\nB 0\nSum 0\n";

test("a zip's names in UTF-8 or code page 932, its folders, and what is skipped or passed over", async () => {
  const page = await openClassPage();
  await chooseAssignment(page, path.join(fixture.folder, "spreadsheet.toml"));
  const zip = path.join(fixture.scratch, "platform.zip");
  fs.writeFileSync(zip, makeZip([
    { name: "1年1組/花子/課題1.pel", data: kProgram, utf8Flag: true, deflate: true },
    { name: "1年1組/次郎/", data: "" },
    { name: "1年1組/次郎/課題1.PEL", data: kProgram }, // valid UTF-8 without the flag
    { name: kCp932Taro, data: kProgram, deflate: true },
    { name: kCp932Table, data: kProgram },
    { name: "1年1組/花子/メモ.docx", data: "x" },
    { name: "__MACOSX/1年1組/._課題1.pel", data: "x" },
    { name: "../outside.pel", data: kProgram },
  ]));
  await choose(page, "#FilesInput1", [zip]);
  await gradeClass(page);
  assert.deepEqual((await resultRows(page)).map((r) => r[0]),
    ["1年1組/次郎/課題1.PEL", "1年1組/花子/課題1.pel", "太郎/ソフト.pel", "表/課題.txt"]);
  assert.deepEqual(await page.$$eval("#Skipped1 li", (items) => items.map((li) => li.textContent)),
    ["1年1組/花子/メモ.docx"]);
  // In the class core's words for a refused entry.
  assert.match(await page.$eval("#StudentsProblems1", (e) => e.textContent),
    /zip の中の名前がフォルダーの外を指すか空なので読みませんでした: \.\.\/outside\.pel/);
  await page.close();
});

test("a zip of a thousand files: the progress counts up as the rows come, and the page keeps answering",
  { skip: chromiumOnly("a quick enough thousand rows under the other drivers") }, async () => {
    const page = await openClassPage();
    await chooseAssignment(page, path.join(fixture.folder, "spreadsheet.toml"));
    const zip = path.join(fixture.scratch, "thousand.zip");
    fs.writeFileSync(zip, makeZip(Array.from({ length: 1000 }, (_, k) =>
      ({ name: `class/s${String(k).padStart(4, "0")}/prog.pel`, data: kProgram, deflate: true, utf8Flag: k % 2 === 0 }))));
    await choose(page, "#FilesInput1", [zip]);
    await page.waitForFunction(() => !document.getElementById("Grade1").disabled);
    await page.evaluate(() => {
      window.seenProgress = [];
      new MutationObserver(() => {
        const rows = document.querySelectorAll("#ResultsTable1 tbody tr").length;
        window.seenProgress.push([document.getElementById("ProgressText1").textContent, rows]);
      }).observe(document.getElementById("ProgressText1"), { childList: true, characterData: true, subtree: true });
    });
    await gradeClass(page);
    const seen = await page.evaluate(() => window.seenProgress);
    const counts = seen.map(([text]) => Number(text.split("/")[0]));
    assert.equal(seen[seen.length - 1][0], "1000/1000");
    assert.ok(seen.every(([text]) => text.endsWith("/1000")));
    assert.deepEqual(counts, [...counts].sort((a, b) => a - b), "the count only goes up");
    assert.ok(seen.some(([text, rows]) => rows > 0 && Number(text.split("/")[0]) < 1000), "rows drawn before the end");
    assert.equal((await resultRows(page)).length, 1000);
    await page.close();
  });

test("with the network blocked after the load, a class is graded, and nothing of it is kept",
  { skip: chromiumOnly("offline mode and request events") }, async () => {
    const served = await serveSite();
    const page = await openPage(shared.browser, { url: `${served.origin}/class.html`, ready: false });
    await page.waitForFunction(() => document.body.dataset.ready === "true");
    const asked = [];
    page.on("request", (request) => asked.push(request.url()));
    await page.setOfflineMode(true);
    const before = served.requests.length;
    await chooseAssignment(page, path.join(fixture.folder, "spreadsheet.toml"));
    const klass = path.join(fixture.folder, "klass");
    await choose(page, "#FilesInput1", fs.readdirSync(klass).filter((n) => n.endsWith(".pel"))
      .map((n) => path.join(klass, n)));
    await gradeClass(page);
    await downloads(page, ["DownloadCsv1", "DownloadJson1"]);
    assert.ok((await resultRows(page)).length > 10);
    // Nothing asked for but the blobs the page made itself; nothing reached
    // the server.
    assert.deepEqual(asked.filter((url) => !url.startsWith("blob:")), []);
    assert.deepEqual(served.requests.slice(before), []);
    const kept = await page.evaluate(async () => ({
      local: localStorage.length,
      session: sessionStorage.length,
      databases: indexedDB.databases ? (await indexedDB.databases()).length : 0,
    }));
    assert.deepEqual(kept, { local: 0, session: 0, databases: 0 });
    assert.match(await page.$eval("#Privacy1", (e) => e.textContent), /どこにも送られず/);
    await page.close();
    await served.close();
  });

test("a file's name opens it in the main page with the assignment, given by message",
  { skip: chromiumOnly("new tabs through the driver") }, async () => {
    const page = await openClassPage();
    await chooseAssignment(page, path.join(fixture.folder, "spreadsheet.toml"));
    await choose(page, "#FilesInput1", [path.join(fixture.folder, "klass", "renamed.pel")]);
    await gradeClass(page);
    const opened = new Promise((resolve) => shared.browser.once("targetcreated", resolve));
    await page.click("#ResultsTable1 tbody .filename");
    const tab = await (await opened).page();
    await tab.waitForFunction(() => document.getElementById("AssignmentWindow1_Title1")?.textContent === "=課題"
      && document.getElementById("Memo2").value !== "", { timeout: 20000 });
    const text = fs.readFileSync(path.join(fixture.folder, "klass", "renamed.pel"), "utf8").replace(/\r\n/g, "\n");
    assert.equal(await tab.$eval("#Memo2", (e) => e.value), text);
    assert.equal(await tab.evaluate(() => window.location.hash), "");
    await tab.close();
    await page.close();
  });
