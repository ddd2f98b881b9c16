// The main window's view: the fields, the status line, the memory view
// with its scroll bar and the source pane, drawn from what a command of the
// session returns.
import { c } from "./controls.js";
import { core, session } from "./core.js";
import { isBusy } from "./commands.js";
import { createLineView } from "./line-view.js";
import { createScrollBar } from "./scrollbar.js";
import { lineStart } from "./lines.js";
import { pageScale } from "./fit.js";
import { UpdateMarks } from "./marks.js";
import { UpdateRunMenu } from "./run.js";
import { CycleMachineChanged } from "./cycle.js";

/** @param {string} text */
export function SetStatusText(text) { c.StatusBar1.textContent = text; }
export function StatusText() { return c.StatusBar1.textContent; }

// The view shows the rows from the new position; the rows carry their
// addresses, so no field is written.
export function ScrollBar1Change() {
  ShowView(session.scroll(scroll.position()));
  UpdateMarks();
}

// From 0 to the last position that shows sixteen rows, once the core is in.
export const scroll = createScrollBar(c.ScrollBar1, { onChange: ScrollBar1Change, isBusy, scale: pageScale });
export const memoryView = createLineView(c.Memo1);
export const sourceView = createLineView(c.Memo2, { gutter: true });

function FillMemoryView() { c.Memo1.value = session.memoryViewText(); }

/** @param {number} address */
function RefreshMemoryRow(address) {
  const first = session.viewPosition();
  if (address < first || address >= first + core.viewRows) return;
  // A row the user has deleted from the pane stays missing until the next fill.
  const rows = c.Memo1.value.split("\n");
  if (address - first >= rows.length) return;
  rows[address - first] = session.memoryRow(address);
  c.Memo1.value = rows.join("\n");
}

/**
 * The texts the session's commands read: the fields and the status line.
 * @returns {CommandTexts}
 */
export function Shown() {
  return { accumulator: c.Edit1.value, programCounter: c.Edit2.value, patch: c.Edit3.value,
    status: StatusText() };
}

/**
 * Draws what a command of the session returned; a text that is null stays
 * as the control shows it.
 * @param {SessionView} view
 */
export function ShowView(view) {
  if (view.accumulator !== null) c.Edit1.value = view.accumulator;
  if (view.fillMemory) FillMemoryView();
  else for (const address of view.rows) RefreshMemoryRow(address);
  if (view.programCounter !== null) c.Edit2.value = view.programCounter;
  if (view.patch !== null) c.Edit3.value = view.patch;
  if (view.status !== null) SetStatusText(view.status);
  if (view.source !== null) c.Memo2.value = view.source;
  UpdateRunMenu();
  CycleMachineChanged();
}

/**
 * The source pane's cursor at the start of `line`, on view; the machine
 * stays as it is.
 * @param {number} line
 */
export function ShowSourceLine(line) {
  const start = lineStart(c.Memo2.value, line);
  c.Memo2.focus();
  c.Memo2.setSelectionRange(start, start);
  sourceView.showLine(line);
  UpdateRunMenu();
}

/**
 * As ShowView, and after an assembly that failed, the cursor at the start
 * of the line the message names, on view.
 * @param {SessionView} view
 */
export function ShowAssembly(view) {
  ShowView(view);
  if (view.errorLine !== null) ShowSourceLine(view.errorLine);
}
