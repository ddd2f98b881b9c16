// The modal dialogs: the version dialog, the error display and the
// questions.
import { $, c } from "./controls.js";
import { FocusToReturnTo, ReturnFocus } from "./focus.js";

/**
 * Shows a modal dialog and resolves with the value of the button that
 * closed it; the close box and Escape give `cancelValue`.
 * @param {HTMLDialogElement} dialog
 * @param {string} cancelValue
 * @returns {Promise<string>}
 */
export function showModal(dialog, cancelValue) {
  return new Promise((resolve) => {
    dialog.returnValue = cancelValue;
    const closebox = /** @type {HTMLElement} */ (dialog.querySelector(".closebox"));
    const back = FocusToReturnTo();
    const onClose = () => {
      dialog.removeEventListener("close", onClose);
      closebox.onclick = null;
      ReturnFocus(back);
      resolve(dialog.returnValue || cancelValue);
    };
    closebox.onclick = () => dialog.close(cancelValue);
    dialog.addEventListener("close", onClose);
    dialog.showModal();
  });
}

/** A modal dialog is open. */
export const ModalOpen = () => document.querySelector("dialog:modal") !== null;

export function N1Click() { return showModal(c.Form2, "cancel"); }

/** @param {string} message */
export function ShowErrorDisplay(message) {
  $("ErrorDisplay_Text").textContent = message;
  return showModal(c.ErrorDisplay, "ok");
}

export function BindDialogs() {
  // As in the window, the version dialog closes only by its OK button or
  // its close box, not by Escape.
  c.Form2.addEventListener("keydown", (event) => {
    if (event.key === "Escape") event.preventDefault();
  });
  c.Form2.addEventListener("cancel", (event) => event.preventDefault());
  // As in the window, only an answer closes the restore question, not Escape.
  c.RestoreQuestion.addEventListener("cancel", (event) => event.preventDefault());
}
