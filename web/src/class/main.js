// The class page: an assignment and the students' files in, every file
// graded in the grading worker as pelmora-run grades it, the results drawn
// as they come, and the class's records to download. The students' files
// stay in this tab's memory only.
import { startWorker } from "./worker-link.js";
import { chosenFiles, droppedFiles, expandZips } from "./students.js";
import { createResults } from "./results.js";
import { saveBytes, zipFiles } from "./downloads.js";
import { openInPage } from "./open-in-page.js";

/** @type {(id: string) => any} */
const $ = (id) => document.getElementById(id);
// An assignment file past this is refused by the core, as in the main page.
const kAssignmentReadBytes = (1 << 20) + 1;

const state = {
  worker: null,
  maxFileBytes: Infinity,
  assignment: null, // {name, bytes, view}
  students: [], // {path, file} or zip entries {nameBytes, utf8, bytes|reason|tooLarge}
  models: [],
  problems: [],
  graded: null, // {id, paths, byPath: Map(path → entry), done}
  gradeId: 0,
  grading: false,
  adding: 0, // files being read as they are added, which grading waits for
};

const results = createResults({
  table: $("ResultsTable1"), summary: $("Summary1"), summaryText: $("SummaryText1"), similar: $("Similar1"),
  skipped: $("Skipped1"), skippedHeading: $("SkippedHeading1"), onOpen: openFile,
});

function paragraphs(text) {
  return text.split(/\n[ \t\u3000]*\n/).map((part) => part.trim()).filter(Boolean)
    .map((part) => Object.assign(document.createElement("p"), { textContent: part }));
}

function updateButtons() {
  const ready = state.worker && state.assignment && state.students.length > 0 && !state.grading
    && state.adding === 0;
  $("Grade1").disabled = !ready;
  $("Clear1").disabled = state.grading || (state.students.length === 0 && state.models.length === 0);
  const done = Boolean(state.graded && state.graded.done) && !state.grading;
  for (const id of ["DownloadXlsx1", "DownloadCsv1", "DownloadFeedback1", "DownloadJson1"]) $(id).disabled = !done;
}

// ---- the assignment ------------------------------------------------------

function showAssignment(view) {
  $("AssignmentShown1").hidden = false;
  $("AssignmentTitle1").textContent = view.title;
  $("AssignmentDescription1").replaceChildren(...paragraphs(view.description));
  const table = $("AssignmentCases1");
  table.tHead.rows[0].replaceChildren(...view.headings.map((heading) =>
    Object.assign(document.createElement("th"), { scope: "col", textContent: heading })));
  table.tBodies[0].replaceChildren(...view.cases.map((entry) => {
    const tr = document.createElement("tr");
    tr.title = entry.toolTip;
    for (const text of entry.cells) tr.append(Object.assign(document.createElement("td"), { textContent: text }));
    return tr;
  }));
}

async function useAssignment(name, bytes) {
  const answer = await state.worker.ask({ type: "assignment", name, bytes }, "assignment");
  $("AssignmentError1").textContent = answer.error;
  if (answer.error) return;
  state.assignment = { name, bytes, view: answer.view };
  showAssignment(answer.view);
  updateButtons();
}

async function assignmentFromFile(file) {
  let bytes;
  try {
    bytes = new Uint8Array(await file.slice(0, kAssignmentReadBytes).arrayBuffer());
  } catch {
    $("AssignmentError1").textContent = `ファイル「${file.name}」を開けません`;
    return;
  }
  await useAssignment(file.name, bytes);
}

// The site's exercises: from the server where there is one, so that an
// exercise edited there shows, else as the build wrote them into
// exercises/exercises.js.
async function assignmentFromExercise(name) {
  const exercise = (self.pelmoraExercises || []).find((entry) => entry.name === name);
  if (!exercise) return;
  let bytes = new TextEncoder().encode(exercise.text);
  if (window.location.protocol.startsWith("http")) {
    try {
      const response = await fetch(`exercises/${encodeURIComponent(name)}.toml`, { cache: "no-cache" });
      if (response.ok) bytes = new Uint8Array(await response.arrayBuffer());
    } catch {
      // Offline: the text the build wrote.
    }
  }
  await useAssignment(`${name}.toml`, bytes);
}

function listExercises() {
  const list = $("ExerciseList1");
  for (const exercise of self.pelmoraExercises || []) {
    list.append(Object.assign(document.createElement("option"), { value: exercise.name, textContent: exercise.title }));
  }
}

// ---- the students' files -------------------------------------------------

function showStudents() {
  const zips = state.students.filter((s) => s.nameBytes).length;
  $("StudentsNote1").textContent = state.students.length === 0 ? ""
    : `${state.students.length} 個のファイル${zips ? ` (zip の中の ${zips} 個を含む)` : ""}を採点に使います。`
      + "プログラム (.pel、.txt) でないものは採点のときに飛ばします。";
  $("ModelsNote1").textContent = state.models.length === 0 ? ""
    : `模範解答: ${state.models.map((m) => m.path).join("、")}`;
  $("StudentsProblems1").replaceChildren(...state.problems.map((text) =>
    Object.assign(document.createElement("li"), { textContent: text })));
  updateButtons();
}

// Each chosen file is read as it is added, all at once, so that grading
// waits for no disk; one that cannot be read now is tried again, and
// refused with its reason, when it is graded.
async function readAhead(files) {
  await Promise.all(files.map(async (entry) => {
    if (!entry.file || entry.bytes || entry.file.size > state.maxFileBytes) return;
    try {
      entry.bytes = new Uint8Array(await entry.file.arrayBuffer());
    } catch {
      // Read again by the worker, which says why it cannot.
    }
  }));
}

async function addStudents(found, problems = []) {
  state.problems = [...problems];
  ++state.adding;
  updateButtons();
  const files = await expandZips(found, state.maxFileBytes, state.problems);
  await readAhead(files);
  --state.adding;
  // A file chosen again (the same folder twice) replaces the one before.
  const added = new Set(files.filter((f) => f.path !== undefined).map((f) => f.path));
  state.students = [...state.students.filter((f) => f.path === undefined || !added.has(f.path)), ...files];
  showStudents();
}

function clearStudents() {
  state.students = [];
  state.models = [];
  state.problems = [];
  showStudents();
}

// ---- grading -------------------------------------------------------------

function showProgress(done, total) {
  $("Progress1").max = Math.max(1, total);
  $("Progress1").value = done;
  $("ProgressText1").textContent = `${done}/${total}`;
}

async function grade() {
  if (!state.assignment || state.grading) return;
  state.grading = true;
  const id = ++state.gradeId;
  document.body.dataset.graded = "false";
  updateButtons();
  $("Results1").hidden = false;
  $("DownloadError1").textContent = "";
  results.begin(state.assignment.view);
  state.graded = { id, paths: [], sources: [], total: 0, done: false, assignment: state.assignment,
    students: state.students };
  performance.clearMarks("pelmora-grade-begun");
  performance.mark("pelmora-grade-begun");
  const files = state.students.map(({ path, file, nameBytes, utf8, bytes, reason, tooLarge }) =>
    ({ path, file: bytes ? undefined : file, nameBytes, utf8, bytes, reason, tooLarge }));
  const start = state.worker.ask({ type: "grade", id, models: state.models, files }, "start");
  const finished = state.worker.wait("done");
  const begun = await start;
  state.graded.total = begun.total;
  showProgress(0, begun.total);
  results.showSkipped(begun.skipped);
  if (begun.problems.length) {
    state.problems.push(...begun.problems.map((p) => p.reason));
    showStudents();
  }
  const done = await finished;
  performance.mark("pelmora-grade-done");
  state.graded.done = true;
  // Every row first: the similar files mark theirs.
  await results.drawn();
  results.showSummary(done.summary, state.graded.paths.length);
  results.showSimilar(done.similar, state.graded.paths);
  performance.clearMarks("pelmora-grade-drawn");
  performance.mark("pelmora-grade-drawn");
  state.grading = false;
  updateButtons();
  document.body.dataset.graded = "true";
}

function onRow(message) {
  const graded = state.graded;
  if (!graded || message.id !== graded.id) return;
  graded.paths[message.index] = message.row.path;
  graded.sources[message.index] = graded.students[message.source];
  results.add(message.index, message.row);
  showProgress(message.index + 1, graded.total);
}

// The student's file as it was graded, by its place in the class.
async function fileBytes(index) {
  const entry = state.graded.sources[index];
  if (!entry) return null;
  if (entry.bytes) return entry.bytes;
  try {
    return entry.file ? new Uint8Array(await entry.file.arrayBuffer()) : null;
  } catch {
    return null;
  }
}

async function openFile(path) {
  const graded = state.graded;
  if (!graded) return;
  const bytes = await fileBytes(graded.paths.indexOf(path));
  if (!bytes) {
    $("DownloadError1").textContent = `ファイル「${path}」を開けません`;
    return;
  }
  const name = path.split("/").pop();
  const { assignment } = graded;
  if (!openInPage({ name, bytes }, { name: assignment.name, bytes: assignment.bytes })) {
    $("DownloadError1").textContent = "新しいタブを開けませんでした。ブラウザーがポップアップを止めていないか確かめてください。";
  }
}

// ---- downloads -----------------------------------------------------------

async function exported(what) {
  return (await state.worker.ask({ type: "export", what }, "export")).data;
}

const downloads = {
  DownloadCsv1: async () => saveBytes(await exported("csv"), "採点結果.csv", "text/csv"),
  DownloadJson1: async () => saveBytes(await exported("json"), "採点結果.json", "application/json"),
  DownloadFeedback1: async () => saveBytes(await zipFiles(await exported("feedback")), "フィードバック.zip",
    "application/zip"),
  DownloadXlsx1: async () => {
    const parts = await exported("xlsx");
    if (!parts) throw new Error("表 (.xlsx) を作れませんでした");
    saveBytes(await zipFiles(parts), "採点結果.xlsx",
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  },
};

// ---- wiring --------------------------------------------------------------

function dropZone(zone, onDrop) {
  // The whole step takes drops, the zone shows where.
  const area = zone.closest("section");
  area.addEventListener("dragover", (event) => {
    event.preventDefault();
    zone.classList.add("over");
  });
  area.addEventListener("dragleave", () => zone.classList.remove("over"));
  area.addEventListener("drop", (event) => {
    event.preventDefault();
    zone.classList.remove("over");
    onDrop(event.dataTransfer);
  });
}

function wire() {
  const chooser = (button, input) => $(button).addEventListener("click", () => {
    $(input).value = "";
    $(input).click();
  });
  chooser("ChooseAssignment1", "AssignmentInput1");
  chooser("ChooseFiles1", "FilesInput1");
  chooser("ChooseFolder1", "FolderInput1");
  chooser("ChooseModels1", "ModelsInput1");
  $("AssignmentInput1").addEventListener("change", () => {
    const [file] = $("AssignmentInput1").files;
    if (file) assignmentFromFile(file);
  });
  $("ExerciseList1").addEventListener("change", () => {
    if ($("ExerciseList1").value) assignmentFromExercise($("ExerciseList1").value);
  });
  for (const input of ["FilesInput1", "FolderInput1"]) {
    $(input).addEventListener("change", () => addStudents(chosenFiles($(input).files)));
  }
  $("ModelsInput1").addEventListener("change", () => {
    const models = chosenFiles($("ModelsInput1").files);
    ++state.adding;
    updateButtons();
    readAhead(models).then(() => {
      --state.adding;
      const added = new Set(models.map((m) => m.path));
      state.models = [...state.models.filter((m) => !added.has(m.path)), ...models];
      showStudents();
    });
  });
  dropZone($("AssignmentDrop1"), (transfer) => {
    const [file] = transfer.files;
    if (file) assignmentFromFile(file);
  });
  dropZone($("StudentsDrop1"), async (transfer) => {
    const { found, problems } = await droppedFiles(transfer);
    await addStudents(found, problems);
  });
  $("Grade1").addEventListener("click", () => grade());
  $("Clear1").addEventListener("click", clearStudents);
  for (const [id, download] of Object.entries(downloads)) {
    $(id).addEventListener("click", async () => {
      $("DownloadError1").textContent = "";
      try {
        await download();
      } catch (error) {
        $("DownloadError1").textContent = (error && error.message) || String(error);
      }
    });
  }
}

// Over https (or from localhost) the site's service worker keeps every
// file of the site, this page's too, for offline use; the main page tells
// of a new version.
function registerServiceWorker() {
  if (!/^https?:$/.test(window.location.protocol) || !window.isSecureContext || !("serviceWorker" in navigator)) return;
  navigator.serviceWorker.register("pelmora-sw.js").catch(() => {
    // Kept for offline use at the main page's visit instead.
  });
}

async function startUp() {
  listExercises();
  wire();
  registerServiceWorker();
  try {
    state.worker = startWorker();
    state.worker.onMessage("row", onRow);
    const ready = await state.worker.ready;
    state.maxFileBytes = ready.maxFileBytes;
  } catch (error) {
    $("LoadFailure1").hidden = false;
    $("LoadFailure1").textContent = `Pelmora を読み込めませんでした: ${(error && error.message) || error}`;
    return;
  }
  updateButtons();
  document.body.dataset.ready = "true";
}

startUp();
