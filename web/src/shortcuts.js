// The menu items' keys, as their aria-keyshortcuts list them ("F9
// Alt+Shift+R"), and the item a key event chooses. A key with Alt is
// matched by the key's code, since Option+Shift and a letter types a
// character on an iPad or a Mac.

/**
 * @typedef {{key: string, alt: boolean, shift: boolean, ctrl: boolean, meta: boolean, id: string}} Shortcut
 * @param {{id: string, keys: string}[]} items
 * @returns {Shortcut[]}
 */
export function parseShortcuts(items) {
  const found = [];
  for (const { id, keys } of items) {
    for (const combination of keys.split(" ").filter((k) => k !== "")) {
      const parts = combination.split("+");
      const key = parts.pop();
      const alt = parts.includes("Alt");
      found.push({ key: alt && key.length === 1 ? `Key${key}` : key, alt, shift: parts.includes("Shift"),
        ctrl: parts.includes("Control"), meta: parts.includes("Meta"), id });
    }
  }
  return found;
}

/**
 * The id of the item the key chooses, or undefined.
 * @param {Shortcut[]} shortcuts
 * @param {{key: string, code: string, altKey: boolean, shiftKey: boolean, ctrlKey: boolean, metaKey: boolean}} event
 */
export function shortcutItem(shortcuts, event) {
  return shortcuts.find((s) => (s.alt ? event.code : event.key) === s.key && event.altKey === s.alt
    && event.shiftKey === s.shift && event.ctrlKey === s.ctrl && event.metaKey === s.meta)?.id;
}
