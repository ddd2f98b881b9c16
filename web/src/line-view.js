// A backdrop under a text area that draws, behind the lines on view, a
// line for each as tall as the area lays it out, so that a line can carry
// a background; with `gutter`, each program line shows its address at the
// left, and the area's text narrows. Only the lines on view are drawn, and
// after an edit only the changed lines are measured, so that typing in a
// long program stays quick. The source pane's backdrop also holds, under
// the lines on view, the text of those with a look-alike character (a
// full-width letter, digit or space, or a tab), each such character marked
// where it stands, and a wrapped row's mark in the gutter.
import { core } from "./core.js";

/** @type {{tab: string, wrappedRow: string} | null} */
let markTexts = null;

/**
 * The line's text with its look-alike characters marked, or nothing when
 * it has none; the text itself is transparent, as the backdrop's is.
 * @param {HTMLElement} line
 * @param {string} text
 * @param {CharacterMark[] | undefined} marks
 */
function fillCharacterMarks(line, text, marks) {
  if (!marks) {
    if (line.firstChild) line.replaceChildren();
    return;
  }
  const nodes = [];
  let at = 0;
  for (const mark of marks) {
    if (mark.start > at) nodes.push(document.createTextNode(text.slice(at, mark.start)));
    const span = document.createElement("span");
    span.className = `charmark ${mark.kind}`;
    span.textContent = text.slice(mark.start, mark.start + mark.length);
    if (mark.kind === "tab") span.dataset.mark = markTexts.tab;
    nodes.push(span);
    at = mark.start + mark.length;
  }
  if (at < text.length) nodes.push(document.createTextNode(text.slice(at)));
  line.replaceChildren(...nodes);
}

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
      // A line past the last address has none, as the assembler reads no
      // further. The core counts the lines from the breaks alone, so that a
      // key typed hands it no copy of the whole text.
      numbered = Math.min(core.sourceLineCountOf(parts.length - 1, parts[parts.length - 1] === ""),
        core.memorySize);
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
    // Each line is written only where it changed: a key typed changes the
    // lines on view seldom, and every write would have the browser work out
    // the backdrop's style and layout again before it paints.
    const marks = new Map();
    for (const [line, mark] of shown) {
      if (line >= from && line < to) marks.set(line, `${marks.get(line) ?? "line"} ${mark}`);
    }
    const lines = [];
    // The look-alike characters of the lines on view only, so that a long
    // program costs no more to draw.
    /** @type {Map<number, CharacterMark[]>} */
    const characters = new Map();
    if (gutter && to > from) {
      if (!markTexts) markTexts = core.characterMarkTexts();
      for (const mark of core.characterMarks(parts.slice(from, to).join("\n"), 0, to - from)) {
        const line = mark.line + from;
        if (!characters.has(line)) characters.set(line, []);
        characters.get(line).push(mark);
      }
    }
    for (let k = from; k < to; ++k) {
      const line = drawn[k - from] || document.createElement("div");
      write(line, "className", marks.get(k) ?? "line");
      write(line.dataset, "line", String(k));
      write(line.style, "height", `${heights[k]}px`);
      if (gutter && k < numbered) write(line.dataset, "address", core.formatAddress(k));
      else if ("address" in line.dataset) delete line.dataset.address;
      if (gutter) {
        fillCharacterMarks(line, parts[k], characters.get(k));
        // Each row the line wraps onto shows the wrapped row's mark where a
        // line's address would stand.
        const rows = Math.round(heights[k] / measure.rowHeight());
        if (rows > 1) write(line.dataset, "wrapped", `${markTexts.wrappedRow}\n`.repeat(rows - 1));
        else if ("wrapped" in line.dataset) delete line.dataset.wrapped;
      }
      lines.push(line);
    }
    for (const line of drawn.slice(lines.length)) line.remove();
    write(above.style, "height", `${tops[from]}px`);
    write(below.style, "height", `${tops[parts.length] - tops[to]}px`);
    const added = lines.slice(drawn.length);
    if (added.length) below.before(...added);
    drawn = lines;
    if (back.scrollTop !== pane.scrollTop) back.scrollTop = pane.scrollTop;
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

/**
 * Sets a property only when it changes.
 * @param {any} object
 * @param {string} name
 * @param {string} value
 */
function write(object, name, value) {
  if (object[name] !== value) object[name] = value;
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
  return { heights, fresh: () => fresh, stale: () => { fresh = false; }, rowHeight: () => row || 1 };
}
