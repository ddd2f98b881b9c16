// The 課題 view: an assignment file opened from the file menu or named in
// the page's address, its cases checked on a copy assembled from the
// source pane, and a failed case loaded into the machine.
import { $, c } from "./controls.js";
import { bindCommand, command } from "./commands.js";
import { core, session } from "./core.js";
import { ModalOpen, ShowErrorDisplay } from "./dialogs.js";
import { DragPanel } from "./panels.js";
import { siteFileName, sitePathUrl } from "./site-paths.js";
import { testCounts } from "./test-counts.js";
import { SetStatusText, Shown, ShowAssembly, ShowSourceLine } from "./view.js";

// The assignment open in the 課題 panel, its last results and the case
// row chosen in them.
/** @type {PelmoraAssignmentFile | null} */
let assignment = null;
/** @type {AssignmentGrade | null} */
let grades = null;
let chosenCase = -1;
const assignmentPanel = c.AssignmentWindow1;
const assignmentChooser = c.OpenAssignmentDialog1;
const caseRows = /** @type {HTMLTableElement} */ ($("AssignmentWindow1_Cases1")).tBodies[0];
// An assignment file past this is refused by the core; only one byte
// more is read of it.
const kAssignmentReadBytes = (1 << 20) + 1;

function OpenAssignment1Click() {
  assignmentChooser.value = "";
  assignmentChooser.click();
}

/** @param {File} file */
async function OpenAssignmentFile(file) {
  let bytes;
  try {
    bytes = new Uint8Array(await file.slice(0, kAssignmentReadBytes).arrayBuffer());
  } catch (error) {
    if (PELMORA_TEST_HOOKS) ++testCounts.assignmentsRead;
    await ShowErrorDisplay(core.openFailureMessage(file.name, error.message));
    return;
  }
  await OpenAssignmentBytes(bytes, file.name);
}

/**
 * The reader's message, with the file's line and column, when the file
 * cannot be used; the assignment open before stays.
 * @param {Uint8Array} bytes
 * @param {string} name
 */
async function OpenAssignmentBytes(bytes, name) {
  if (PELMORA_TEST_HOOKS) ++testCounts.assignmentsRead;
  const next = new core.AssignmentFile(bytes, name);
  if (next.error() !== "") {
    const message = next.error();
    next.delete();
    await ShowErrorDisplay(message);
    return;
  }
  if (assignment) assignment.delete();
  assignment = next;
  grades = null;
  $("AssignmentWindow1_Title1").textContent = assignment.title();
  ShowDescription($("AssignmentWindow1_Description1"), assignment.description());
  ShowCaseRows();
  assignmentPanel.hidden = false;
  c.AssignmentCheckMenu1.disabled = false;
}

/**
 * A paragraph for each part between blank lines.
 * @param {HTMLElement} box
 * @param {string} text
 */
function ShowDescription(box, text) {
  const paragraphs = text.split(/\n[ \t\u3000]*\n/).map((part) => part.trim()).filter((part) => part);
  box.replaceChildren(...paragraphs.map((part) => {
    const p = document.createElement("p");
    p.textContent = part;
    return p;
  }));
}

// The case rows: each case's name, and its result and reason once checked.
function ShowCaseRows() {
  const names = assignment.caseNames();
  caseRows.replaceChildren(...names.map((name, index) => {
    const result = grades ? grades.cases[index] : null;
    const tr = document.createElement("tr");
    tr.tabIndex = -1;
    tr.dataset.index = String(index);
    tr.setAttribute("aria-selected", String(index === chosenCase));
    if (result) tr.className = result.pass ? "pass" : "fail";
    const verdict = result ? result.verdict : "";
    const reason = result ? result.reason : "";
    for (const [text, className] of [[name, "name"], [verdict, "result"], [reason, "reason"]]) {
      const td = document.createElement("td");
      td.textContent = text;
      td.className = className;
      tr.append(td);
    }
    return tr;
  }));
  const error = grades && grades.status !== "" ? grades.status : "";
  $("AssignmentWindow1_Error1").textContent = error === "" ? ""
    : `アセンブルエラー: ${error}` + (grades.lineText === null ? "" : `\n${grades.lineText}`);
  UpdateLoadCaseButton();
}

// Every case on a copy assembled from the source pane's text; the page's
// machine, fields and step back stay as they are.
function Check1Click() {
  if (!assignment) return;
  grades = assignment.grade(c.Memo2.value);
  if (chosenCase >= grades.cases.length) chosenCase = -1;
  ShowCaseRows();
  assignmentPanel.hidden = false;
}

/** @param {number} index */
function ChooseCase(index) {
  chosenCase = index;
  for (const tr of caseRows.rows) {
    tr.setAttribute("aria-selected", String(Number(tr.dataset.index) === index));
  }
  caseRows.rows[index]?.focus();
  UpdateLoadCaseButton();
}

// Only a case that failed on a program that assembled can be loaded.
function UpdateLoadCaseButton() {
  const result = grades && chosenCase >= 0 ? grades.cases[chosenCase] : null;
  /** @type {HTMLButtonElement} */ ($("AssignmentWindow1_LoadButton1")).disabled =
    !result || result.pass || grades.status !== "";
}

// Assembles as アセンブル does, then sets the case's words and its start
// as one command that step back takes back.
function LoadButton1Click() {
  if (!assignment || chosenCase < 0) return;
  ShowAssembly(session.loadCase(Shown(), c.Memo2.value, assignment, chosenCase));
}

// A click on the assembly error puts the source pane's cursor at the
// start of its line, on view, as アセンブル does; the machine stays.
function ShowCheckedErrorLine() {
  if (!grades || grades.errorLine === null) return;
  ShowSourceLine(grades.errorLine);
}

// An assignment named in the page's address (`?assignment=...`), from this site.
export async function OpenAssignmentFromAddress() {
  const wanted = new URLSearchParams(location.search).get("assignment");
  if (wanted === null) return;
  if (location.protocol === "file:") {
    SetStatusText(
      "ファイルから開いたページでは課題を URL で読み込めません。ファイル > 課題を開く… を使ってください");
    return;
  }
  const url = sitePathUrl(wanted, location.href);
  if (url === null) {
    SetStatusText(`課題の URL には、このサイトの中のファイルを相対パスで書いてください: ${wanted}`);
    return;
  }
  const name = siteFileName(url);
  let bytes;
  try {
    // Revalidated with the server, which may send only Last-Modified: a
    // teacher's edit shows at the next load.
    const response = await fetch(url, { credentials: "same-origin", redirect: "error", cache: "no-cache" });
    if (!response.ok) throw new Error(`HTTP ${response.status} ${response.statusText}`.trim());
    bytes = new Uint8Array(await response.arrayBuffer());
  } catch (error) {
    if (PELMORA_TEST_HOOKS) ++testCounts.assignmentsRead;
    await ShowErrorDisplay(core.openFailureMessage(name, error.message));
    return;
  }
  await OpenAssignmentBytes(bytes.subarray(0, kAssignmentReadBytes), name);
}

/** @param {string[]} headings */
export function ShowCaseHeadings(headings) {
  /** @type {HTMLTableElement} */ ($("AssignmentWindow1_Cases1")).tHead.querySelectorAll("th")
    .forEach((th, k) => { th.textContent = headings[k]; });
}

export function BindAssignmentView() {
  bindCommand(c.OpenAssignment1, OpenAssignment1Click);
  bindCommand(c.AssignmentCheckMenu1, Check1Click);
  bindCommand($("AssignmentWindow1_CheckButton1"), Check1Click);
  bindCommand($("AssignmentWindow1_LoadButton1"), LoadButton1Click);
  $("AssignmentWindow1_CloseBox").addEventListener("click", () => { assignmentPanel.hidden = true; });
  $("AssignmentWindow1_Error1").addEventListener("click", ShowCheckedErrorLine);
  assignmentPanel.addEventListener("keydown", (event) => {
    if (event.key === "Escape") assignmentPanel.hidden = true;
  });
  $("AssignmentWindow1_Bar").addEventListener("pointerdown", DragPanel);
  assignmentChooser.addEventListener("change", () => {
    const file = assignmentChooser.files[0];
    if (file) command(() => OpenAssignmentFile(file));
  });
  caseRows.addEventListener("click", (event) => {
    const tr = /** @type {HTMLElement} */ (event.target).closest("tr");
    if (tr) ChooseCase(Number(tr.dataset.index));
  });
  caseRows.addEventListener("keydown", (event) => {
    /** @type {Record<string, number>} */
    const moves = { ArrowUp: -1, ArrowDown: 1 };
    if (!(event.key in moves) || caseRows.rows.length === 0) return;
    event.preventDefault();
    ChooseCase(Math.min(caseRows.rows.length - 1, Math.max(0, chosenCase + moves[event.key])));
  });
  // Alt+Shift+K checks; the key's code, since Option+Shift+K types a
  // character on a Mac.
  document.addEventListener("keydown", (event) => {
    if (event.code !== "KeyK" || !event.altKey || !event.shiftKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    if (!assignment || c.Form1.hidden || ModalOpen()) return;
    command(Check1Click);
  });
}
