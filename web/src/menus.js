// The menu bar: by pointer, by keyboard (Left and Right move between the
// titles, Down, Enter and Space open one on its first item, Up and Down,
// Home and End move between its items, and Escape closes it back to its
// title), and the run menu's keys from anywhere in the window.
import { c } from "./controls.js";
import { ModalOpen } from "./dialogs.js";
import { FocusBeforeMenu, ReturnFocus } from "./focus.js";
import { StopSlowRun, UpdateRunMenu } from "./run.js";
import { parseShortcuts, shortcutItem } from "./shortcuts.js";

const menuTitles = [c.File1, c.Run1, c.Help1];
const menuBar = c.MainMenu1;

export function closeMenus() {
  for (const title of menuTitles) title.setAttribute("aria-expanded", "false");
  if (menuBar.contains(document.activeElement)) ReturnFocus(FocusBeforeMenu());
}

/** @param {HTMLElement} title */
function menuItems(title) {
  return [...title.nextElementSibling.querySelectorAll("button")].filter((item) => !item.disabled);
}
/**
 * @param {HTMLElement} title
 * @param {"last"} [focusItem]
 */
function openMenu(title, focusItem) {
  for (const t of menuTitles) t.setAttribute("aria-expanded", "false");
  UpdateRunMenu();
  title.setAttribute("aria-expanded", "true");
  const items = menuItems(title);
  (focusItem === "last" ? items[items.length - 1] : items[0] ?? title).focus();
}
/** @param {KeyboardEvent} event */
function MenuKey(event) {
  const target = /** @type {HTMLElement} */ (event.target);
  const title = menuTitles.find((t) => t.parentElement.contains(target));
  if (!title || event.altKey || event.ctrlKey || event.metaKey) return;
  const open = title.getAttribute("aria-expanded") === "true";
  const onTitle = target === title;
  const items = menuItems(title);
  const here = items.indexOf(/** @type {HTMLButtonElement} */ (target));
  const key = event.key;
  if (key === "ArrowLeft" || key === "ArrowRight") {
    const next = menuTitles[(menuTitles.indexOf(title) + (key === "ArrowLeft" ? -1 : 1) + menuTitles.length)
      % menuTitles.length];
    if (open) openMenu(next);
    else next.focus();
  } else if (onTitle && (key === "ArrowDown" || key === "Enter" || key === " ")) {
    openMenu(title);
  } else if (onTitle && key === "ArrowUp") {
    openMenu(title, "last");
  } else if (!onTitle && (key === "ArrowDown" || key === "ArrowUp")) {
    const step = key === "ArrowDown" ? 1 : -1;
    items[(here + step + items.length) % items.length]?.focus();
  } else if (!onTitle && (key === "Home" || key === "End")) {
    items[key === "Home" ? 0 : items.length - 1]?.focus();
  } else if (key === "Escape" && open) {
    for (const t of menuTitles) t.setAttribute("aria-expanded", "false");
    title.focus();
    event.stopPropagation();
  } else if (key === "Escape" || (key === "Tab" && !open)) {
    if (key === "Escape") ReturnFocus(FocusBeforeMenu());
    return;
  } else {
    return;
  }
  event.preventDefault();
}

/** @type {import("./shortcuts.js").Shortcut[]} */
let shortcuts = [];

// The run menu's keys, as its items list them; read once the core has
// given the items their texts.
export function ReadRunMenuShortcuts() {
  const items = [...c.Run1.nextElementSibling.querySelectorAll("[aria-keyshortcuts]")];
  shortcuts = parseShortcuts(items.map((item) => ({ id: item.id, keys: item.getAttribute("aria-keyshortcuts") })));
}

export function BindMenus() {
  menuBar.addEventListener("keydown", MenuKey);
  // While a menu is open, pointing at the other title opens that one; the
  // click that follows keeps it open.
  /** @type {HTMLElement | null} */
  let hoverOpened = null;
  for (const title of menuTitles) {
    title.addEventListener("click", (event) => {
      event.stopPropagation();
      const open = title.getAttribute("aria-expanded") === "true";
      if (open && hoverOpened === title) {
        hoverOpened = null;
        return;
      }
      closeMenus();
      UpdateRunMenu();
      if (!open) title.setAttribute("aria-expanded", "true");
    });
    title.addEventListener("mouseenter", () => {
      const other = menuTitles.find((t) => t !== title && t.getAttribute("aria-expanded") === "true");
      if (other) {
        closeMenus();
        title.setAttribute("aria-expanded", "true");
        hoverOpened = title;
      }
    });
    title.addEventListener("mouseleave", () => { hoverOpened = null; });
  }
  document.addEventListener("click", closeMenus);
  document.addEventListener("keydown", (event) => {
    const modal = ModalOpen();
    if (event.key === "Escape") {
      closeMenus();
      // Escape in a dialog is the dialog's.
      if (!modal) StopSlowRun();
      return;
    }
    const shortcut = shortcutItem(shortcuts, event);
    if (!shortcut || modal || c.Form1.hidden) return;
    event.preventDefault();
    UpdateRunMenu();
    const item = /** @type {HTMLButtonElement} */ (document.getElementById(shortcut));
    if (!item.disabled) item.click();
  });
}
