// Every element's caption, accessible name and keys, from the core's table
// by element id. A caption replaces the element's text and its keys' note;
// other children, like the OK button's glyph, stay.
import { $ } from "./controls.js";

/** @param {ControlText[]} list */
export function ShowControlTexts(list) {
  for (const texts of list) {
    const element = $(texts.id);
    if (!element) throw new Error(`${texts.id} がありません`);
    for (const node of [...element.childNodes]) {
      if (node.nodeType === Node.TEXT_NODE || /** @type {Element} */ (node).localName === "kbd") node.remove();
    }
    if (texts.caption !== "") element.append(texts.caption);
    if (texts.accessibleName !== "") element.setAttribute("aria-label", texts.accessibleName);
    if (texts.pageShortcuts !== "") {
      element.setAttribute("aria-keyshortcuts", texts.pageShortcuts);
      const keys = document.createElement("kbd");
      keys.setAttribute("aria-hidden", "true");
      keys.textContent = texts.shownShortcuts;
      element.append(keys);
    }
  }
}
