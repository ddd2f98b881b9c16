// The class page's core (pelmora-class-core.js), without a browser: a class graded
// from its files' bytes gives pelmora-run's CSV, JSON and feedback files,
// byte for byte, for the same files in the same order (a folder's files in
// path order, as pelmora-run walks it).
"use strict";
const { test, before } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const vm = require("node:vm");

const repo = path.resolve(__dirname, "../..");
const runner = process.env.PELMORA_RUN || path.join(repo, "build/src/cli/pelmora-run");
const site = path.resolve(process.env.PELMORA_SITE || path.join(repo, "build-web-test/site"));

// The core as the class page's worker holds it: no window and no document,
// its WebAssembly inside the script.
async function loadCore() {
  const context = { location: { href: "blob:null/worker" }, importScripts() {} };
  context.self = context;
  Object.assign(context, { TextDecoder, TextEncoder, Uint8Array, atob, console, WebAssembly });
  vm.createContext(context);
  vm.runInContext(fs.readFileSync(path.join(site, "pelmora-class-core.js"), "utf8"), context);
  return context.createPelmoraClassCore();
}

let core;
before(async () => {
  core = await loadCore();
});

// pelmora-run's stdout, whatever its exit status (1 when a case failed).
function run(args) {
  try {
    return execFileSync(runner, args, { cwd: repo });
  } catch (error) {
    return error.stdout;
  }
}

// The folder's files as the page lists them: its programs and their paths
// as pelmora-run's walk gives them, hidden folders and __MACOSX passed over.
function programPaths(folder) {
  const found = [];
  const walk = (relative) => {
    for (const entry of fs.readdirSync(path.join(repo, relative), { withFileTypes: true })) {
      const child = `${relative}/${entry.name}`;
      if (entry.isDirectory()) {
        if (!core.isPassedOverFolderName(entry.name)) walk(child);
      } else if (core.isProgramFileName(child)) {
        found.push(child);
      }
    }
  };
  walk(folder);
  return core.sortPaths(found);
}

function gradedClass(assignment, files, models = []) {
  const graded = new core.GradedClass(fs.readFileSync(path.join(repo, assignment)), assignment);
  assert.equal(graded.error(), "");
  for (const model of models) {
    assert.equal(graded.addModel(model, fs.readFileSync(path.join(repo, model))), "");
  }
  for (const file of files) graded.gradeBytes(file, fs.readFileSync(path.join(repo, file)));
  return graded;
}

const classes = [
  { name: "a folder per student", assignment: "examples/sum/assignment.toml",
    folder: "tests/batch/folders/class" },
  { name: "files as given", assignment: "tests/batch/class/spreadsheet.toml",
    files: ["examples/sum/model.pel", "tests/batch/class/renamed.pel",
      "tests/batch/grading/asm_error.pel", "tests/batch/class/=1+1.pel",
      "tests/batch/class/fullwidth.pel", "tests/batch/class/empty.pel"] },
];

for (const entry of classes) {
  test(`the class's records and feedback are pelmora-run's: ${entry.name}`, () => {
    const files = entry.files || programPaths(entry.folder);
    const args = ["--assignment", entry.assignment, ...(entry.files || [entry.folder])];
    const graded = gradedClass(entry.assignment, files);
    try {
      assert.deepEqual(Buffer.from(graded.csv()), run([...args, "--csv"]), "CSV");
      assert.deepEqual(Buffer.from(graded.json()), run([...args, "--json"]), "JSON");
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pelmora-feedback-"));
      try {
        run([...args, "--json", "--feedback", folder]);
        const names = graded.feedbackNames();
        assert.deepEqual([...names].sort(), fs.readdirSync(folder).sort(), "feedback names");
        names.forEach((name, k) => {
          assert.deepEqual(Buffer.from(graded.feedbackBytes(k)),
            fs.readFileSync(path.join(folder, name)), name);
          assert.equal(graded.feedbackText(k), fs.readFileSync(path.join(folder, name), "utf8"));
        });
      } finally {
        fs.rmSync(folder, { recursive: true, force: true });
      }
    } finally {
      graded.delete();
    }
  });
}

test("files graded in any order come out in pelmora-run's order once sorted", () => {
  const files = programPaths("tests/batch/folders/class");
  const graded = gradedClass("examples/sum/assignment.toml", [...files].reverse());
  graded.sortFilesByPath();
  const expected = run(["--assignment", "examples/sum/assignment.toml", "--csv",
    "tests/batch/folders/class"]);
  assert.deepEqual(Buffer.from(graded.csv()), expected);
  assert.deepEqual(graded.files().map((row) => row.path), files);
  graded.delete();
});

test("a model solution, the similar files and what cannot be used", () => {
  const graded = gradedClass("tests/batch/class/spreadsheet.toml",
    ["tests/batch/class/renamed.pel", "tests/batch/class/=1+1.pel", "examples/sum/model.pel",
      "tests/batch/class/wrong_copy.pel"],
    ["examples/sum/model.pel"]);
  const similar = graded.similarGroups();
  const model = similar.groups.find((group) => group.kind === "model");
  // Files equal to the model are marked so, and not as like each other.
  assert.equal(model.model, "examples/sum/model.pel");
  assert.equal(model.reason, "模範解答とメモリーの内容が同じ");
  assert.deepEqual([...model.files], [0, 1, 2]);
  assert.deepEqual([...similar.modelOf], [...Array(3).fill("examples/sum/model.pel"), null]);
  assert.ok(!similar.groups.some((group) => group.kind !== "model" && group.files.includes(0)));
  assert.match(graded.addModel("empty.pel", new Uint8Array()), /^模範解答「empty\.pel」のメモリーは空です$/);
  const rows = graded.files();
  assert.equal(rows[1].cases[3].verdict, "不合格");
  assert.equal(rows[1].cases[0].verdict, "合格");
  const parts = graded.workbookParts(true);
  assert.equal(parts[0].name, "[Content_Types].xml");
  assert.ok(parts.some((part) => part.name === "xl/worksheets/sheet3.xml"));
  // Why no case ran, for the row to say instead of its cases.
  assert.equal(rows[0].problem, "");
  assert.equal(graded.gradeBytes("empty.pel", new Uint8Array()).problem, "ファイルが空です");
  const failed = graded.gradeBytes("asm_error.pel", fs.readFileSync(path.join(repo, "tests/batch/grading/asm_error.pel")));
  assert.equal(failed.outcome, "assembly-error");
  assert.ok(failed.problem !== "" && failed.problem === failed.result, failed.problem);
  graded.delete();

  const broken = new core.GradedClass(new TextEncoder().encode("title = 1\n[[case]]\n"), "課題.toml");
  assert.match(broken.error(), /^課題\.toml:\d+:\d+: /);
  assert.equal(broken.describe(), null);
  broken.delete();
});

test("the assignment's cases as the 課題 view describes them", () => {
  const graded = gradedClass("tests/batch/class/spreadsheet.toml", []);
  const view = graded.describe();
  const cases = graded.assignment().cases;
  assert.deepEqual(view.cases.map((entry) => entry.name), cases.map((entry) => entry.name));
  for (const entry of view.cases) assert.equal(entry.cells.length, view.headings.length, entry.name);
  assert.equal(view.title, graded.assignment().title);
  graded.delete();
});

test("paths in passed-over folders, and the order of a list of entries", () => {
  const passedOver = [
    ["a/b.pel", false],
    [".git/a.pel", true],
    ["x/__MACOSX/a.pel", true],
    ["x/.hidden/y/a.pel", true],
    ["a.b/c.pel", false],
    ["a.pel", false],
  ];
  for (const [path, expected] of passedOver) assert.equal(core.isPassedOverPath(path), expected, path);
  const lists = [
    ["b/2.pel", "a/10.pel", "B/1.pel", "a/9.pel", "生徒/a.pel"],
    ["b.pel", "a.pel", "b.pel"],
    [],
  ];
  for (const paths of lists) {
    const order = [...core.pathOrder(paths)];
    assert.deepEqual(order.map((k) => paths[k]), [...core.sortPaths(paths)], paths.join());
    assert.deepEqual([...order].sort((a, b) => a - b), paths.map((_, k) => k), "each entry once");
  }
  // Equal paths keep the order they were given in.
  assert.deepEqual([...core.pathOrder(["b.pel", "a.pel", "b.pel"])], [1, 0, 2]);
});

test("why a file was not read, as the page words it", () => {
  assert.equal(core.openFailureMessage("a.pel", "zip が壊れています"),
    "ファイル「a.pel」を開けません: zip が壊れています");
  assert.match(core.fileTooLargeMessage("a.pel"), /^ファイル「a\.pel」を開けません: /);
  assert.match(core.readFailureMessage("a.pel"), /^ファイル「a\.pel」を開けません: /);
  assert.notEqual(core.readFailureMessage("a.pel"), core.fileTooLargeMessage("a.pel"));
});

test("the files left out are named as pelmora-run names them", () => {
  const skipped = [];
  const walk = (relative) => {
    for (const entry of fs.readdirSync(path.join(repo, relative), { withFileTypes: true })) {
      const child = `${relative}/${entry.name}`;
      if (entry.isDirectory()) {
        if (!core.isPassedOverFolderName(entry.name)) walk(child);
      } else if (!core.isProgramFileName(child)) {
        skipped.push(child);
      }
    }
  };
  walk("tests/batch/folders/class");
  let stderr = "";
  try {
    execFileSync(runner, ["--assignment", "examples/sum/assignment.toml",
      "tests/batch/folders/class"], { cwd: repo, stdio: ["ignore", "ignore", "pipe"] });
  } catch (error) {
    stderr = error.stderr.toString();
  }
  const said = [...core.sortPaths(skipped)].map((file) => `pelmora-run: ${core.notProgramMessage(file)}`);
  assert.deepEqual(said, stderr.trimEnd().split("\n"));
  assert.match(core.refusedZipEntryMessage("../a.pel"), /: \.\.\/a\.pel$/);
});

test("zip entry names and program names", () => {
  assert.equal(core.decodeZipEntryName(new Uint8Array([0x91, 0xbe, 0x98, 0x59]), false), "太郎");
  assert.equal(core.decodeZipEntryName(new TextEncoder().encode("太郎"), false), "太郎");
  assert.deepEqual({ ...core.classZipEntry("../a.pel") }, { path: "../a.pel", use: "refused" });
  assert.deepEqual({ ...core.classZipEntry("__MACOSX/a/._b.pel") },
    { path: "__MACOSX/a/._b.pel", use: "passed-over" });
  assert.equal(core.isProgramFileName("a/B.TXT"), true);
  assert.equal(core.isProgramFileName("a/b.md"), false);
});
