// Focus goes back after a menu or a dialog to the control that had it
// before: a menu item that opened a dialog is hidden by then.
import { c } from "./controls.js";

/** @type {HTMLElement} */
let focusBeforeMenu = null;
document.addEventListener("focusin", (event) => {
  const target = /** @type {HTMLElement} */ (event.target);
  if (!c.MainMenu1.contains(target) && !target.closest("dialog")) focusBeforeMenu = target;
});

/** The element the focus goes back to once a menu or a dialog closes. */
export function FocusToReturnTo() {
  const active = /** @type {HTMLElement} */ (document.activeElement);
  return !active || active === document.body || c.MainMenu1.contains(active) ? focusBeforeMenu : active;
}

/** The element the focus had before the menu bar took it. */
export const FocusBeforeMenu = () => focusBeforeMenu;

/** @param {HTMLElement} element */
export function ReturnFocus(element) {
  if (element && element.isConnected && !element.closest("[hidden]")) element.focus({ preventScroll: true });
}
