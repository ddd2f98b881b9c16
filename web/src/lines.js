// Lines of the source pane's text, which the pane separates by LF; a line's
// index is the address the assembler gives it.

/**
 * Where line `line` starts in `text`; the text's end for a line past the last.
 * @param {string} text
 * @param {number} line
 */
export function lineStart(text, line) {
  let start = 0;
  for (let k = 0; k < line; ++k) {
    const end = text.indexOf("\n", start);
    if (end < 0) return text.length;
    start = end + 1;
  }
  return start;
}

/**
 * The index of the line that holds offset `offset` of `text`.
 * @param {string} text
 * @param {number} offset
 */
export function lineAtOffset(text, offset) {
  let line = 0;
  for (let k = text.indexOf("\n"); k >= 0 && k < offset; k = text.indexOf("\n", k + 1)) ++line;
  return line;
}
