// The 課題 view: an assignment file opened from the file menu or named in
// the page's address, its cases checked on a copy assembled from the
// source pane, and a failed case loaded into the machine.
import { $, c } from "./controls.js";
import { bindCommand, command } from "./commands.js";
import { core, session } from "./core.js";
import { ModalOpen, ShowErrorDisplay } from "./dialogs.js";
import { ClosePanel, DragPanel, OpenPanel } from "./panels.js";
import { siteFileName, sitePathUrl } from "./site-paths.js";
import { testCounts } from "./test-counts.js";
import { SetStatusText, Shown, ShowAssembly, ShowSourceLine } from "./view.js";

// The assignment open in the 課題 panel (the core's 課題 view holds it, its
// rows and its last results; the file is kept here too, with its text and
// name, so that the kept source text can take it along), and the case row
// chosen in it.
/** @type {PelmoraAssignmentFile | null} */
let assignment = null;
/** @type {{text: string, name: string} | null} */
let assignmentText = null;
let chosenCase = -1;
const assignmentPanel = c.AssignmentWindow1;
const assignmentChooser = c.OpenAssignmentDialog1;
const casesTable = /** @type {HTMLTableElement} */ ($("AssignmentWindow1_Cases1"));
const caseRows = casesTable.tBodies[0];

function OpenAssignment1Click() {
  assignmentChooser.value = "";
  assignmentChooser.click();
}

/** @param {File} file */
async function OpenAssignmentFile(file) {
  let bytes;
  try {
    // An assignment file past the core's limit is refused by the core; only
    // one byte more is read of it.
    bytes = new Uint8Array(await file.slice(0, core.assignmentReadBytes).arrayBuffer());
  } catch (error) {
    if (PELMORA_TEST_HOOKS) ++testCounts.assignmentsRead;
    await ShowErrorDisplay(core.openFailureMessage(file.name, error.message));
    return;
  }
  await OpenAssignmentBytes(bytes, file.name);
}

/**
 * The reader's message, with the file's line and column, when the file
 * cannot be used; the assignment open before stays. With `quiet`, a file
 * that cannot be used is left unsaid (one kept from an earlier visit).
 * @param {Uint8Array} bytes
 * @param {string} name
 * @param {{quiet?: boolean}} options
 */
async function OpenAssignmentBytes(bytes, name, { quiet = false } = {}) {
  if (PELMORA_TEST_HOOKS) ++testCounts.assignmentsRead;
  const next = new core.AssignmentFile(bytes, name);
  if (next.error() !== "") {
    const message = next.error();
    next.delete();
    if (!quiet) await ShowErrorDisplay(message);
    return false;
  }
  session.openAssignment(next);
  if (assignment) assignment.delete();
  assignment = next;
  assignmentText = { text: new TextDecoder().decode(bytes), name };
  chosenCase = -1;
  ShowAssignmentView();
  OpenPanel(assignmentPanel, FocusInPanel);
  c.AssignmentCheckMenu1.disabled = false;
  AssignmentChanged();
  return true;
}

/** @type {() => void} */
let AssignmentChanged = () => {};
/**
 * Tells `changed` when another assignment opens.
 * @param {() => void} changed
 */
export function WhenAssignmentChanges(changed) { AssignmentChanged = changed; }

// The program started again (終了, then 再開) has a new session: the
// assignment open in the panel stays open in it, unchecked.
export function ReopenAssignment() {
  if (!assignment) return;
  session.openAssignment(assignment);
  chosenCase = -1;
  ShowAssignmentView();
}

/** The open assignment's text and file name, or null: kept with the source text. */
export function OpenAssignmentText() { return assignmentText; }

/**
 * Opens an assignment kept with the source text of an earlier visit.
 * @param {{text: string, name: string}} kept
 */
export function RestoreAssignment(kept) {
  return OpenAssignmentBytes(new TextEncoder().encode(kept.text), kept.name, { quiet: true });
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

/** @type {Record<string, keyof AssignmentRow>} the row's text of each column */
const kColumnTexts = { case: "name", sets: "sets", expects: "expects", points: "points", result: "result",
  reason: "reason" };

// The 課題 view as the core gives it: the caption, title and description,
// a row for each case with the words it sets and the values it expects
// (and its points), its result and reasons once checked, the summary and
// the problem that kept every case from running, with its line.
function ShowAssignmentView() {
  const view = session.assignmentView();
  if (!view) return;
  $("AssignmentWindow1_Caption").textContent = view.caption;
  $("AssignmentWindow1_Title1").textContent = view.title;
  ShowDescription($("AssignmentWindow1_Description1"), view.description);
  const head = document.createElement("tr");
  view.headings.forEach((heading, k) => {
    const th = document.createElement("th");
    th.textContent = heading;
    th.className = view.columns[k];
    head.append(th);
  });
  casesTable.tHead.replaceChildren(head);
  if (chosenCase >= view.rows.length) chosenCase = -1;
  // A row that had the focus is drawn anew; the focus stays on the rows.
  const hadFocus = caseRows.contains(document.activeElement);
  caseRows.replaceChildren(...view.rows.map((row, index) => {
    const tr = document.createElement("tr");
    tr.tabIndex = index === Math.max(chosenCase, 0) ? 0 : -1;
    tr.dataset.index = String(index);
    tr.title = row.toolTip;
    tr.setAttribute("aria-selected", String(index === chosenCase));
    if (row.pass !== null) tr.className = row.pass ? "pass" : "fail";
    for (const column of view.columns) {
      const td = document.createElement("td");
      td.textContent = /** @type {string} */ (row[kColumnTexts[column]]);
      td.className = column;
      tr.append(td);
    }
    return tr;
  }));
  $("AssignmentWindow1_Summary1").textContent = view.summary;
  const problem = $("AssignmentWindow1_Error1");
  problem.textContent = view.problem;
  problem.title = view.problemLine === null ? "" : core.pageMessages().problemLineTip;
  problem.classList.toggle("line", view.problemLine !== null);
  UpdateLoadCaseButton();
  if (hadFocus) FocusInPanel().focus();
}

// Every case on a copy assembled from the source pane's text; the page's
// machine, fields and step back stay as they are.
function Check1Click() {
  if (!assignment) return;
  session.checkAssignment(c.Memo2.value);
  ShowAssignmentView();
  OpenPanel(assignmentPanel, FocusInPanel);
}

// The case rows are a grid whose chosen row (the first before one is
// chosen) takes the focus by Tab; the panel opens with the focus there.
const FocusInPanel = () => /** @type {HTMLElement} */ (caseRows.querySelector("tr[tabindex='0']"))
  ?? $("AssignmentWindow1_CheckButton1");

/** @param {number} index */
function ChooseCase(index) {
  chosenCase = index;
  for (const tr of caseRows.rows) {
    tr.setAttribute("aria-selected", String(Number(tr.dataset.index) === index));
    tr.tabIndex = Number(tr.dataset.index) === index ? 0 : -1;
  }
  caseRows.rows[index]?.focus();
  UpdateLoadCaseButton();
}

// The core says which rows can be loaded: a case that failed on a program
// that assembled.
function UpdateLoadCaseButton() {
  const view = session.assignmentView();
  const row = view && chosenCase >= 0 ? view.rows[chosenCase] : null;
  /** @type {HTMLButtonElement} */ ($("AssignmentWindow1_LoadButton1")).disabled = !row || !row.canLoad;
}

// Assembles as アセンブル does, then sets the case's words and its start
// as one command that step back takes back.
function LoadButton1Click() {
  if (!assignment || chosenCase < 0) return;
  ShowAssembly(session.loadAssignmentRow(Shown(), c.Memo2.value, chosenCase));
}

// A click on the assembly error puts the source pane's cursor at the
// start of its line, on view, as アセンブル does; the machine stays.
function ShowCheckedErrorLine() {
  const view = session.assignmentView();
  if (!view || view.problemLine === null) return;
  ShowSourceLine(view.problemLine);
}

// An assignment named in the page's address (`?assignment=...`), from this site.
export async function OpenAssignmentFromAddress() {
  const wanted = new URLSearchParams(location.search).get("assignment");
  if (wanted === null) return;
  if (location.protocol === "file:") {
    SetStatusText(core.pageMessages().assignmentLinkFromFile);
    return;
  }
  const url = sitePathUrl(wanted, location.href);
  if (url === null) {
    SetStatusText(core.pageMessages().assignmentLinkOutsideSite + wanted);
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
  await OpenAssignmentBytes(bytes.subarray(0, core.assignmentReadBytes), name);
}

export function BindAssignmentView() {
  bindCommand(c.OpenAssignment1, OpenAssignment1Click);
  bindCommand(c.AssignmentCheckMenu1, Check1Click);
  bindCommand($("AssignmentWindow1_CheckButton1"), Check1Click);
  bindCommand($("AssignmentWindow1_LoadButton1"), LoadButton1Click);
  $("AssignmentWindow1_CloseBox").addEventListener("click", () => ClosePanel(assignmentPanel));
  $("AssignmentWindow1_Error1").addEventListener("click", ShowCheckedErrorLine);
  assignmentPanel.addEventListener("keydown", (event) => {
    if (event.key === "Escape") ClosePanel(assignmentPanel);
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
    const row = /** @type {HTMLElement} */ (event.target).closest("tr");
    if ((event.key === " " || event.key === "Enter") && row) {
      event.preventDefault();
      ChooseCase(Number(row.dataset.index));
      return;
    }
    /** @type {Record<string, number>} */
    const moves = { ArrowUp: -1, ArrowDown: 1, Home: -Infinity, End: Infinity };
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
