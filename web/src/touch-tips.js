// On a touch screen, where nothing hovers: a tap on the accumulator, the
// program counter or a memory row shows its tooltip's text in a small popup
// beside the finger, until the next touch or a few seconds on. The status
// line keeps its message.
import { $, c } from "./controls.js";
import { core, session } from "./core.js";
import { MemoryRowAt } from "./marks.js";

const kShownMilliseconds = 5000;
const kTapSlop = 10; // px a finger may move and still tap

const popup = $("TouchTip1");
let hideTimer = 0;

export function HideTouchTip() {
  clearTimeout(hideTimer);
  popup.hidden = true;
}

/**
 * @param {string} text
 * @param {number} x where the finger was, in the viewport
 * @param {number} y
 */
function ShowTouchTip(text, x, y) {
  HideTouchTip();
  if (text === "") return;
  popup.textContent = text;
  popup.hidden = false;
  const root = document.documentElement;
  const left = Math.max(0, Math.min(x - popup.offsetWidth / 2, root.clientWidth - popup.offsetWidth));
  // Below the finger, where it does not hide the text; above where there is no room.
  const below = y + 28;
  const top = below + popup.offsetHeight <= window.innerHeight ? below : Math.max(0, y - 28 - popup.offsetHeight);
  popup.style.left = `${left + window.scrollX}px`;
  popup.style.top = `${top + window.scrollY}px`;
  hideTimer = window.setTimeout(HideTouchTip, kShownMilliseconds);
}

/** The tooltip's text of what a tap at `event` is on. @param {PointerEvent} event */
function TipAt(event) {
  if (!session) return "";
  if (event.currentTarget === c.Edit1) return session.accumulatorTip();
  if (event.currentTarget === c.Edit2) return core.programCounterTip(c.Edit2.value);
  const row = MemoryRowAt(event);
  return row >= 0 && row < core.viewRows ? session.memoryWordTip(session.viewPosition() + row) : "";
}

export function BindTouchTips() {
  document.addEventListener("pointerdown", HideTouchTip, { capture: true });
  for (const control of /** @type {HTMLElement[]} */ ([c.Edit1, c.Edit2, c.Memo1])) {
    let start = null;
    control.addEventListener("pointerdown", (event) => {
      start = event.pointerType === "mouse" ? null : [event.clientX, event.clientY];
    });
    control.addEventListener("pointerup", (event) => {
      if (!start || Math.hypot(event.clientX - start[0], event.clientY - start[1]) > kTapSlop) return;
      start = null;
      ShowTouchTip(TipAt(event), event.clientX, event.clientY);
    });
    control.addEventListener("pointercancel", () => { start = null; });
  }
}
