// A backdrop under a text area that draws, behind the lines on view, a
// line for each as tall as the area lays it out, so that a line can carry
// a background; with `gutter`, each program line shows its address at the
// left, and the area's text narrows. Only the lines on view are drawn, and
// after an edit only the changed lines are measured, so that typing in a
// long program stays quick.
import { core } from "./core.js";

/**
 * @param {HTMLTextAreaElement} pane
 * @param {{gutter?: boolean}} options
 */
export function createLineView(pane, { gutter = false } = {}) {
  const back = document.createElement("div");
  back.className = gutter ? "backdrop gutter" : "backdrop";
  back.id = `${pane.id}_Backdrop`;
  back.setAttribute("aria-hidden", "true");
  pane.before(back);
  pane.classList.add("marked");
  if (gutter) pane.classList.add("gutter");
  // Spacers above and below the lines on view keep the backdrop as tall
  // as the area's text, so that both scroll alike.
  const above = document.createElement("div");
  const below = document.createElement("div");
  back.append(above, below);
  let text = null;
  let parts = [];
  let heights = []; // each line's height as the area lays it out
  let tops = [0]; // where each line starts; tops[parts.length] is the end
  let numbered = 0; // how many lines have an address
  let drawn = [];
  let wanted = [];
  let shown = [];
  let digits = 0;
  let placed = false;
  const measure = createLineMeasure(pane);

  function rebuild() {
    parts = [];
    heights = [];
    text = null;
    build();
  }
  // The lines between the unchanged first and last ones are measured
  // anew; the starts are summed again from the first changed line.
  function build() {
    text = pane.value;
    const next = text.split("\n");
    if (!measure.fresh()) {
      parts = [];
      heights = [];
    }
    let first = 0;
    while (first < parts.length && first < next.length && parts[first] === next[first]) ++first;
    let last = 0;
    while (last < parts.length - first && last < next.length - first
      && parts[parts.length - 1 - last] === next[next.length - 1 - last]) ++last;
    const made = measure.heights(next.slice(first, next.length - last));
    // No spread into splice or push: a paste of a million lines would
    // pass more arguments than a call takes.
    heights = heights.slice(0, first).concat(made, heights.slice(parts.length - last));
    parts = next;
    tops.length = parts.length + 1;
    for (let k = first; k < parts.length; ++k) tops[k + 1] = tops[k] + heights[k];
    if (gutter) {
      // A line past the last address has none, as the assembler reads no further.
      numbered = Math.min(core.sourceLineCount(text), core.memorySize);
      const wide = core.formatAddress(Math.max(numbered - 1, 0)).length;
      if (wide !== digits) {
        digits = wide;
        for (const e of [pane, back]) e.style.setProperty("--gutter-width", `calc(${digits}ch + 6px)`);
        measure.stale();
        rebuild();
        return;
      }
    }
    if (!placed) {
      back.style.left = `${pane.offsetLeft + pane.clientLeft}px`;
      back.style.top = `${pane.offsetTop + pane.clientTop}px`;
      back.style.width = `${pane.clientWidth}px`;
      back.style.height = `${pane.clientHeight}px`;
      placed = true;
    }
  }
  // The first line that ends below `y`.
  function lineAt(y) {
    let low = 0;
    let high = parts.length - 1;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (tops[middle + 1] <= y) low = middle + 1;
      else high = middle;
    }
    return low;
  }
  function draw() {
    const from = lineAt(pane.scrollTop);
    let to = from;
    while (to < parts.length && tops[to] < pane.scrollTop + pane.clientHeight) ++to;
    const lines = [];
    for (let k = from; k < to; ++k) {
      const line = drawn[k - from] || document.createElement("div");
      line.className = "line";
      line.dataset.line = String(k);
      line.style.height = `${heights[k]}px`;
      if (gutter && k < numbered) line.dataset.address = core.formatAddress(k);
      else delete line.dataset.address;
      lines.push(line);
    }
    for (const line of drawn.slice(lines.length)) line.remove();
    for (const [line, mark] of shown) if (line >= from && line < to) lines[line - from].classList.add(mark);
    above.style.height = `${tops[from]}px`;
    below.style.height = `${tops[parts.length] - tops[to]}px`;
    below.before(...lines);
    drawn = lines;
    back.scrollTop = pane.scrollTop;
  }
  function apply() {
    // A hidden area lays out nothing; it is measured once it shows again.
    if (pane.clientHeight === 0) return;
    if (pane.value !== text || !measure.fresh()) build();
    shown = wanted.filter(([line]) => line < parts.length);
    draw();
  }
  pane.addEventListener("scroll", () => {
    if (text !== null) draw();
  });
  // Once a font has come in, the lines may wrap otherwise.
  document.fonts?.addEventListener("loadingdone", () => {
    measure.stale();
    if (text !== null) apply();
  });
  return {
    // [[line, "next" or "error"], ...]
    setMarks(marks) {
      wanted = marks;
      apply();
    },
    // Scrolls the pane so that the line is on view.
    showLine(line) {
      apply();
      if (line >= parts.length) return;
      const top = tops[line];
      if (top < pane.scrollTop || top + heights[line] > pane.scrollTop + pane.clientHeight) {
        pane.scrollTop = Math.max(0, top - Math.floor(pane.clientHeight / 3));
      }
      draw();
    },
    marked: () => shown.map(([line, mark]) => [line, mark]),
  };
}

// The heights that a text area gives its lines, from a hidden block of
// the area's width and text style. A line of a few printable ASCII
// characters that fit even at the widest of them takes one row unmeasured.
function createLineMeasure(pane) {
  const box = document.createElement("div");
  box.setAttribute("aria-hidden", "true");
  box.style.cssText = "position:absolute;left:-10000px;top:0;visibility:hidden;contain:layout style;";
  let fresh = false;
  let width = 0;
  let row = 0;
  let shortest = 0; // lines of printable ASCII up to this length take one row

  function setUp() {
    if (!box.isConnected) document.body.append(box);
    const style = getComputedStyle(pane);
    for (const name of ["font", "line-height", "white-space", "overflow-wrap", "word-break", "tab-size",
      "letter-spacing", "word-spacing", "text-transform", "font-kerning"]) {
      box.style.setProperty(name, style.getPropertyValue(name));
    }
    width = pane.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    box.style.width = `${width}px`;
    const glyphs = [];
    for (let code = 0x21; code < 0x7f; ++code) {
      const span = document.createElement("span");
      span.textContent = String.fromCharCode(code);
      span.style.whiteSpace = "pre";
      glyphs.push(span);
    }
    const one = document.createElement("div");
    one.textContent = "A";
    box.replaceChildren(one, ...glyphs);
    row = one.offsetHeight;
    const widest = Math.max(...glyphs.map((span) => span.getBoundingClientRect().width));
    shortest = widest > 0 ? Math.floor((width - 1) / widest) : 0;
    box.replaceChildren();
    fresh = true;
  }
  function isShort(line) {
    if (line.length > shortest) return false;
    for (let k = 0; k < line.length; ++k) {
      const code = line.charCodeAt(k);
      if (code < 0x20 || code > 0x7e) return false;
    }
    return true;
  }
  function heights(lines) {
    if (!fresh) setUp();
    const result = new Array(lines.length);
    /** @type {[number, HTMLDivElement][]} */
    const measured = [];
    for (let k = 0; k < lines.length; ++k) {
      if (isShort(lines[k])) {
        result[k] = row;
      } else {
        const line = document.createElement("div");
        line.textContent = lines[k];
        line.style.minHeight = `${row}px`;
        measured.push([k, line]);
      }
    }
    if (measured.length === 0) return result;
    const fragment = document.createDocumentFragment();
    for (const [, line] of measured) fragment.appendChild(line);
    box.replaceChildren(fragment);
    for (const [k, line] of measured) result[k] = line.offsetHeight;
    box.replaceChildren();
    return result;
  }
  return { heights, fresh: () => fresh, stale: () => { fresh = false; } };
}
