// The helper panels beside the main window: where one opens, how it shows
// without being modal, and how its caption moves it.
import { c } from "./controls.js";
import { core } from "./core.js";
import { FocusToReturnTo, ReturnFocus } from "./focus.js";

const kGap = 8;

/** The panels in the order of the core's helpers. */
const panels = () => [c.CycleView1, c.AssignmentWindow1, c.FormInstructions];

/**
 * A box in the page's coordinates, which the page's scroll does not move.
 * @param {Element} element
 * @returns {PlacementRect}
 */
function PageRect(element) {
  const r = element.getBoundingClientRect();
  return { x: Math.round(r.left + window.scrollX), y: Math.round(r.top + window.scrollY),
    width: Math.round(r.width), height: Math.round(r.height) };
}

/** @param {HTMLElement} panel */
function IsShown(panel) {
  return panel instanceof HTMLDialogElement ? panel.open : !panel.hidden;
}

/** @param {HTMLElement} panel */
function ButtonsOf(panel) {
  return PageRect(panel.querySelector(".panelbuttons, .questionbuttons"));
}

// A panel's own size, laid out at its own width with no height set: a
// panel is as tall as its content, and shrinks only to fit the viewport.
/** @param {HTMLElement} panel */
function OwnSize(panel) {
  const style = panel.style;
  style.left = style.top = "0px";
  style.right = style.bottom = "auto";
  style.width = style.maxHeight = "";
  const frame = PageRect(panel);
  const buttons = ButtonsOf(panel);
  return { width: frame.width, height: frame.height, minWidth: frame.width, minHeight: frame.height,
    buttonBand: frame.y + frame.height - buttons.y };
}

/**
 * Places a panel that has just been shown by the core's rule for helper
 * windows: where it covers neither the memory view, the source pane nor
 * the status line when the viewport has room for that, else below the
 * window, where the page scrolls to it; never taller than the viewport,
 * and clear of the other panels' buttons.
 * @param {HTMLElement} panel
 */
export function PlacePanel(panel) {
  const all = panels();
  const own = OwnSize(panel);
  const root = document.documentElement;
  const view = { x: Math.round(window.scrollX), y: Math.round(window.scrollY), width: root.clientWidth,
    height: window.innerHeight };
  const main = PageRect(c.Form1);
  const helpers = all.map((p) => (p === panel ? own : { width: 400, height: 300, minWidth: 320, minHeight: 240, buttonBand: 40 }));
  const open = all.flatMap((p, which) => (p !== panel && IsShown(p)
    ? [{ frame: PageRect(p), buttons: ButtonsOf(p), which }] : []));
  let below = main.y + main.height + kGap;
  for (const p of open) below = Math.max(below, p.frame.y + p.frame.height + kGap);
  const area = { x: 0, y: 0, width: Math.max(root.clientWidth, main.x + main.width + kGap),
    height: Math.max(view.y + view.height, below + own.height + kGap) };
  const frame = core.placeHelper({
    area, view, main, gap: kGap, which: all.indexOf(panel), helpers, open, planTogether: false,
    mainButtons: [c.Button1, c.Button2, c.Button3, c.Button4, c.Button6].map(PageRect),
    mainPanes: [c.Memo1, c.ScrollBar1, c.Memo2, c.StatusBar1].map(PageRect),
  });
  // A panel that has to stand over the window leaves its menu bar clear
  // where the view has the room below it, so that the menus stay in reach.
  const menus = PageRect(c.MainMenu1);
  const menusBottom = menus.y + menus.height + kGap;
  if (frame.y < menusBottom && frame.y + frame.height > menus.y && frame.x < menus.x + menus.width &&
      frame.x + frame.width > menus.x && menusBottom + frame.height <= view.y + view.height) {
    frame.y = menusBottom;
  }
  const style = panel.style;
  style.left = `${frame.x}px`;
  style.top = `${frame.y}px`;
  style.width = `${frame.width}px`;
  style.maxHeight = `${frame.height}px`;
  BringToFront(panel);
  panel.scrollIntoView({ block: "nearest", inline: "nearest" });
}

// The panel last clicked or focused is over the others.
let front = 20;
/** @param {HTMLElement} panel */
export function BringToFront(panel) {
  if (Number(panel.style.zIndex) !== front) panel.style.zIndex = String(++front);
}

/** A panel comes to the front when it is clicked or takes the focus. */
export function BindPanelsToFront() {
  for (const panel of panels()) {
    for (const type of ["pointerdown", "focusin"]) {
      panel.addEventListener(type, () => BringToFront(panel), { capture: true });
    }
  }
}

/**
 * Shows a panel, placed where it first opens unless the user moved it.
 * @param {HTMLElement} panel
 */
export function ShowPanel(panel) {
  if (!panel.hidden) {
    BringToFront(panel);
    return;
  }
  panel.hidden = false;
  if (panel.dataset.moved) BringToFront(panel);
  else PlacePanel(panel);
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
    const back = FocusToReturnTo();
    /** @type {HTMLElement} */ (dialog.querySelector(".closebox")).onclick = () => dialog.close();
    dialog.addEventListener("close", () => ReturnFocus(back), { once: true });
    dialog.show();
    PlacePanel(dialog);
  }
  focus.focus();
}

/** @type {Map<HTMLElement, HTMLElement>} */
const panelFocusBack = new Map();

/**
 * Shows a panel that is not a dialog element, placed as ShowPanel places
 * it, with the focus in it, on `focus()`; one already open comes to the
 * front and keeps the focus where it is.
 * @param {HTMLElement} panel
 * @param {() => HTMLElement} focus
 */
export function OpenPanel(panel, focus) {
  if (!panel.hidden) {
    BringToFront(panel);
    return;
  }
  panelFocusBack.set(panel, FocusToReturnTo());
  ShowPanel(panel);
  focus().focus();
}

/**
 * Hides the panel; the focus, when it was in it, goes back to where it was
 * before the panel opened.
 * @param {HTMLElement} panel
 */
export function ClosePanel(panel) {
  const hadFocus = panel.contains(document.activeElement) || document.activeElement === document.body;
  panel.hidden = true;
  if (hadFocus) ReturnFocus(panelFocusBack.get(panel));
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
    const left = Math.min(Math.max(0, e.clientX - grabX), window.innerWidth - 40) + window.scrollX;
    const top = Math.min(Math.max(0, e.clientY - grabY), window.innerHeight - 24) + window.scrollY;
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
