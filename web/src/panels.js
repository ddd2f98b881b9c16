// The helper panels beside the main window: where one opens, how it shows
// without being modal, and how its caption moves it.
import { c } from "./controls.js";
import { FocusToReturnTo, ReturnFocus } from "./focus.js";

/**
 * Places a panel beside the main window where the screen has room on its
 * right, else below it (no wider than `widthForHeight` of the room there
 * allows), else where its style sheet puts it, over the window.
 * @param {HTMLElement} panel
 * @param {number} widest
 * @param {(room: number) => number} [widthForHeight]
 */
export function PlaceBesideForm(panel, widest, widthForHeight) {
  const form = c.Form1.getBoundingClientRect();
  const kGap = 8;
  const right = window.innerWidth - form.right - 2 * kGap;
  const below = window.innerHeight - form.bottom - 2 * kGap;
  const style = panel.style;
  style.left = style.top = style.right = style.bottom = style.width = "";
  if (right >= 400) {
    style.left = `${form.right + kGap}px`;
    style.top = `${form.top}px`;
    style.right = "auto";
    style.width = `${Math.min(widest, right)}px`;
  } else if (widthForHeight && below >= 260) {
    style.left = `${form.left}px`;
    style.top = `${form.bottom + kGap}px`;
    style.right = style.bottom = "auto";
    style.width = `${Math.min(widest, window.innerWidth - form.left - 2 * kGap, widthForHeight(below))}px`;
  }
}

/**
 * Shows a dialog that is not modal, or brings it forward with the focus
 * on `focus`; the close box, its OK button and Escape close it, and the
 * focus goes back to where it was.
 * @param {HTMLDialogElement} dialog
 * @param {HTMLElement} focus
 */
export function ShowBeside(dialog, focus) {
  if (!dialog.open) {
    PlaceBesideForm(dialog, 640);
    const back = FocusToReturnTo();
    /** @type {HTMLElement} */ (dialog.querySelector(".closebox")).onclick = () => dialog.close();
    dialog.addEventListener("close", () => ReturnFocus(back), { once: true });
    dialog.show();
  }
  focus.focus();
}

/**
 * A panel moves by its caption, and stays within the page's view.
 * @param {PointerEvent} event
 */
export function DragPanel(event) {
  const target = /** @type {HTMLElement} */ (event.target);
  if (event.button !== 0 || target.closest(".closebox")) return;
  event.preventDefault();
  const bar = /** @type {HTMLElement} */ (event.currentTarget);
  const panel = /** @type {HTMLElement} */ (bar.closest(".panel"));
  bar.setPointerCapture(event.pointerId);
  const box = panel.getBoundingClientRect();
  const grabX = event.clientX - box.left;
  const grabY = event.clientY - box.top;
  /** @param {PointerEvent} e */
  const move = (e) => {
    const left = Math.min(Math.max(0, e.clientX - grabX), window.innerWidth - 40);
    const top = Math.min(Math.max(0, e.clientY - grabY), window.innerHeight - 24);
    panel.dataset.moved = "true";
    panel.style.right = "auto";
    panel.style.bottom = "auto";
    panel.style.left = `${left}px`;
    panel.style.top = `${top}px`;
  };
  bar.addEventListener("pointermove", move);
  bar.addEventListener("lostpointercapture", () => bar.removeEventListener("pointermove", move),
    { once: true });
}
