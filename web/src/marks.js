// The marks and the tooltips. The memory view marks the next instruction's
// row, the word it reads or writes and the words the last command stored;
// the source pane the lines of the first two, or the error line, while the
// text is the one assembled. The pane follows the next instruction's line
// when it moves, without moving the cursor, so that the user may scroll it
// elsewhere between commands.
import { $, c } from "./controls.js";
import { core, session } from "./core.js";
import { pageScale } from "./fit.js";
import { memoryView, sourceView } from "./view.js";

/** @type {number | null} */
let followedLine = null;

export function UpdateMarks() {
  if (!session) return;
  const marks = session.marks(c.Edit2.value, c.Memo2.value);
  /** @type {[number, string][]} */
  const rows = [];
  if (marks.nextRow !== null) rows.push([marks.nextRow, "next"]);
  if (marks.operandRow !== null) rows.push([marks.operandRow, "operand"]);
  for (const row of marks.storedRows) rows.push([row, "stored"]);
  memoryView.setMarks(rows);
  /** @type {[number, string][]} */
  const lines = [];
  if (marks.nextLine !== null) lines.push([marks.nextLine, "next"]);
  if (marks.operandLine !== null) lines.push([marks.operandLine, "operand"]);
  if (marks.errorLine !== null) lines.push([marks.errorLine, "error"]);
  sourceView.setMarks(lines);
  if (marks.nextLine !== null && marks.nextLine !== followedLine) sourceView.showLine(marks.nextLine);
  followedLine = marks.nextLine;
  // The marks are colours on screen; a screen reader reads them from the
  // panes' descriptions, which change only when the marks do.
  for (const [id, said] of [["Memo1_Marks", marks.memoryDescription], ["Memo2_Marks", marks.sourceDescription]]) {
    const element = $(id);
    if (element.textContent !== said) element.textContent = said;
  }
}

// The memory view's row under the pointer.
/** @param {PointerEvent} event */
function MemoryRowAt(event) {
  const style = getComputedStyle(c.Memo1);
  // The pointer's offset in screen pixels, scaled back to the layout's.
  const y = (event.clientY - c.Memo1.getBoundingClientRect().top) / pageScale() - c.Memo1.clientTop
    - parseFloat(style.paddingTop) + c.Memo1.scrollTop;
  return Math.floor(y / parseFloat(style.lineHeight));
}

// The accumulator's word in signed decimal, the address the program
// counter field reads as, and each memory row's word in signed decimal
// and decoded; worked out as the pointer comes over them.
export function BindToolTips() {
  c.Edit1.addEventListener("pointerenter", () => { c.Edit1.title = session ? session.accumulatorTip() : ""; });
  c.Edit2.addEventListener("pointerenter", () => { c.Edit2.title = core ? core.programCounterTip(c.Edit2.value) : ""; });
  c.Memo1.addEventListener("pointermove", (event) => {
    if (!session) return;
    const row = MemoryRowAt(event);
    const tip = row >= 0 && row < core.viewRows ? session.memoryWordTip(session.viewPosition() + row) : "";
    if (c.Memo1.title !== tip) c.Memo1.title = tip;
  });
}
