// The 命令サイクル view: the next instruction's phases, drawn in SVG from
// the core's picture of each. The view never changes the machine itself:
// the end of the last phase is the step command, so the step and its
// step-back entry are exactly those of ステップ.
import { $, c } from "./controls.js";
import { command } from "./commands.js";
import { session } from "./core.js";
import { FocusToReturnTo, ReturnFocus } from "./focus.js";
import { DragPanel, PlaceBesideForm } from "./panels.js";
import { Button2Click } from "./run.js";
import { testCounts } from "./test-counts.js";

const cyclePanel = c.CycleView1;
const cycleCanvas = $("CycleView1_Canvas1");
const cycleDrawing = $("CycleView1_Drawing");
let cyclePhase = 0;
let cycleStale = true; // changed while hidden: drawn again when shown
/** @type {ReturnType<typeof setInterval> | null} */
let cyclePlayTimer = null;
const kSvg = "http://www.w3.org/2000/svg";

/**
 * @param {string} tag
 * @param {Record<string, string | number>} attributes
 * @param {Element} [parent]
 * @returns {SVGElement}
 */
function svg(tag, attributes, parent) {
  const e = /** @type {SVGElement} */ (document.createElementNS(kSvg, tag));
  for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, String(value));
  if (parent) parent.append(e);
  return e;
}
// A text clipped to its box, as the window elides a long value.
function clippedText(parent, x, y, width, height, className, baseline) {
  const clip = svg("svg", { x, y, width, height }, parent);
  return svg("text", { x: 0, y: baseline, class: className }, clip);
}

// The parts where the window draws them, from the core's layout; built
// once the core is in, filled for each phase.
/** @type {CycleLayout} */
let layout = null;
/** @type {Record<string, {g: SVGElement, title: SVGElement, value: SVGElement}>} */
const cycleParts = {};
/** @type {{addressBus: SVGElement[], dataBus: SVGElement[], addressStrip?: SVGElement, dataStrip?: SVGElement}} */
const cycleLinks = { addressBus: [], dataBus: [] };
/** @type {SVGElement} */
let cycleStrip = null;

/** @param {CycleLayout} cycleLayout */
export function BuildCycleDrawing(cycleLayout) {
  layout = cycleLayout;
  cycleCanvas.setAttribute("viewBox", `0 0 ${layout.width} ${layout.height}`);
  const link = (bus, x1, y1, x2, y2) => cycleLinks[bus].push(svg("line", { x1, y1, x2, y2 }, cycleDrawing));
  const from = (name, x, busName) => {
    const [left, top, width, height] = layout.boxes[name];
    const y = top + Math.floor(height / 2);
    link(busName, left + width, y, x, y);
    link(busName, x, y, x, layout.boxes[busName][1]);
  };
  from("programCounter", layout.addressLinkX, "addressBus");
  from("accumulator", layout.dataLinkX, "dataBus");
  cycleLinks.addressStrip = svg("line", {}, cycleDrawing);
  cycleLinks.dataStrip = svg("line", {}, cycleDrawing);
  cycleLinks.addressBus.push(cycleLinks.addressStrip);
  cycleLinks.dataBus.push(cycleLinks.dataStrip);
  for (const [name, [x, y, width, height]] of Object.entries(layout.boxes)) {
    const g = svg("g", { class: "part", "data-part": name }, cycleDrawing);
    svg("rect", { x, y, width, height, rx: 6, ry: 6 }, g);
    const bus = name.endsWith("Bus");
    const title = bus ? clippedText(g, x + 10, y, 96, height, "title", height / 2 + 4)
      : clippedText(g, x + 8, y + 2, width - 16, 16, "title", 13);
    const value = bus ? clippedText(g, x + 110, y, width - 120, height, "value", height / 2 + 5)
      : clippedText(g, x + 8, y + 20, width - 16, height - 22, "value", 19);
    cycleParts[name] = { g, title, value };
  }
  cycleStrip = svg("g", { class: "strip" }, cycleDrawing);
}

/** @param {CyclePicture} picture */
function PaintCyclePicture(picture) {
  for (const [name, part] of Object.entries(cycleParts)) {
    const box = picture.boxes[name];
    part.g.classList.toggle("lit", box.lit);
    part.title.textContent = box.title;
    part.value.textContent = box.value;
  }
  for (const bus of ["addressBus", "dataBus"]) {
    for (const line of cycleLinks[bus]) line.classList.toggle("lit", picture.boxes[bus].lit);
  }
  const rows = [];
  const left = layout.stripLeft;
  const width = layout.stripWidth;
  const rowHeight = layout.stripRowHeight;
  let top = layout.stripTop;
  for (const row of picture.strip) {
    if (row.gapBefore) {
      const gap = svg("text", { x: left + width / 2, y: top + 12, "text-anchor": "middle" });
      gap.textContent = "…";
      rows.push(gap);
      top += layout.stripGapHeight;
    }
    const g = svg("g", { class: row.lit ? "row lit" : "row", "data-address": row.address });
    svg("rect", { x: left, y: top, width, height: rowHeight }, g);
    clippedText(g, left + 6, top, width - 12, rowHeight, "", 17).textContent = row.text;
    const tag = svg("text", { x: left - 6, y: top + 16, "text-anchor": "end", class: "tag" }, g);
    tag.textContent = row.tag;
    rows.push(g);
    top += rowHeight;
  }
  cycleStrip.replaceChildren(...rows);
  // The memory's links to both buses, below the strip.
  const place = (line, x, bus) => {
    const y2 = layout.boxes[bus][1];
    for (const [name, value] of Object.entries({ x1: x, y1: top, x2: x, y2 })) line.setAttribute(name, value);
  };
  place(cycleLinks.addressStrip, layout.stripAddressLinkX, "addressBus");
  place(cycleLinks.dataStrip, layout.stripDataLinkX, "dataBus");
  $("CycleView1_Sentence1").textContent = picture.sentence;
}

// The phase's picture comes from the core at once; the drawing follows at
// the next frame, as a window repaints, so that a command holds no layout
// of it and several changes before a frame draw once.
/** @type {CyclePicture | null} */
let cyclePicture = null;
let cycleFrame = 0;
// The phases of the instruction the view shows.
const PhaseCount = () => (cyclePicture ? cyclePicture.count : 0);
function DrawCycle() {
  cycleStale = false;
  if (PELMORA_TEST_HOOKS) ++testCounts.cycleDraws;
  cyclePicture = session.cyclePhase(c.Edit2.value, cyclePhase);
  cyclePhase = cyclePicture.index;
  if (cycleFrame !== 0) return;
  cycleFrame = requestAnimationFrame(() => {
    cycleFrame = 0;
    PaintCyclePicture(cyclePicture);
  });
}

function StopCyclePlay() {
  if (cyclePlayTimer === null) return;
  clearInterval(cyclePlayTimer);
  cyclePlayTimer = null;
}

// The main window's machine or fields changed: back to the fetch of the
// new next instruction. Nothing is drawn while the view is hidden.
export function CycleMachineChanged() {
  StopCyclePlay();
  cyclePhase = 0;
  if (cyclePanel.hidden) cycleStale = true;
  else DrawCycle();
}

/**
 * Plays the next instruction's phases over `milliseconds`, as a slow run
 * shows them between two of its instructions.
 * @param {number} milliseconds
 */
export function PlayCyclePhases(milliseconds) {
  StopCyclePlay();
  if (cyclePanel.hidden || PhaseCount() < 2) return;
  cyclePlayTimer = setInterval(() => {
    if (cyclePhase + 1 >= PhaseCount()) {
      StopCyclePlay();
      return;
    }
    ++cyclePhase;
    DrawCycle();
  }, Math.floor(milliseconds / PhaseCount()));
}

// Opens the view, or brings it forward. It opens beside the main window
// where the screen has room on its right, else below it, else over the
// window's lower right, from where its caption moves it.
/** @type {HTMLElement} */
let cycleFocusBack = null;
export function Cycle1Click() {
  if (!cyclePanel.contains(document.activeElement)) cycleFocusBack = FocusToReturnTo();
  if (cyclePanel.hidden) {
    cyclePanel.hidden = false;
    if (!cyclePanel.dataset.moved) PlaceCyclePanel();
    if (cycleStale) DrawCycle();
  }
  cycleCanvas.focus();
}
function PlaceCyclePanel() {
  // The drawing's height follows its width; the caption, the sentence
  // and the buttons take about 110 px.
  PlaceBesideForm(cyclePanel, 640, (room) => (room - 110) * 780 / 400);
}

// One phase on; past the last one, the step.
export function PhaseButton1Click() {
  StopCyclePlay();
  if (cyclePhase + 1 < PhaseCount()) {
    ++cyclePhase;
    DrawCycle();
    return;
  }
  Button2Click();
}

/** The phase shown, of how many, and whether they are playing: for the tests. */
export function CycleState() {
  return { index: cyclePhase, count: PhaseCount(), playing: cyclePlayTimer !== null };
}

export function BindCycleView() {
  // Closed with the focus in it, the focus goes back to where it was.
  const closeView = () => {
    StopCyclePlay();
    const hadFocus = cyclePanel.contains(document.activeElement);
    cyclePanel.hidden = true;
    if (hadFocus) ReturnFocus(cycleFocusBack);
  };
  $("CycleView1_CloseBox").addEventListener("click", closeView);
  $("CycleView1_Bar").addEventListener("pointerdown", DragPanel);
  // Space moves one phase wherever the focus is in the view, but on its
  // buttons, which Space presses.
  cyclePanel.addEventListener("keydown", (event) => {
    if (event.key === "Escape") closeView();
    if (event.key !== " " || /** @type {Element} */ (event.target).localName === "button" || event.ctrlKey
      || event.altKey || event.metaKey) return;
    event.preventDefault();
    command(PhaseButton1Click);
  });
  const bind = (id, handler) => $(id).addEventListener("click", (event) => {
    event.stopPropagation();
    command(handler);
  });
  bind("CycleView1_PhaseButton1", PhaseButton1Click);
  bind("CycleView1_InstructionButton1", Button2Click);
  // A program counter typed into its field is the next instruction too.
  c.Edit2.addEventListener("input", () => CycleMachineChanged());
  // A panel placed beside the window follows it; one the user moved stays.
  window.addEventListener("resize", () => {
    if (!cyclePanel.hidden && !cyclePanel.dataset.moved) PlaceCyclePanel();
  });
}
