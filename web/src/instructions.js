// 命令の一覧: the instruction list's panel, from the core's texts.
import { $, c } from "./controls.js";
import { core } from "./core.js";
import { ShowBeside } from "./panels.js";

let guideFilled = false;

export function Instructions1Click() {
  if (!guideFilled) {
    FillInstructionList($("FormInstructions_Text"), core.instructionGuide(), core.instructionListHeadings());
    guideFilled = true;
  }
  ShowBeside(c.FormInstructions, $("FormInstructions_OkButton"));
}

/**
 * @param {HTMLElement} box
 * @param {InstructionGuide} guide
 * @param {InstructionListHeadings} headings
 */
function FillInstructionList(box, guide, headings) {
  /**
   * @param {string} tag
   * @param {string} [text]
   * @param {string} [className]
   */
  const element = (tag, text, className) => {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    if (className) e.className = className;
    return e;
  };
  /**
   * @param {string[] | null} head
   * @param {HTMLElement[][]} rows
   */
  const table = (head, rows) => {
    const t = element("table");
    if (head) {
      const tr = element("tr");
      for (const h of head) tr.append(element("th", h));
      t.append(tr);
    }
    for (const cells of rows) {
      const tr = element("tr");
      for (const cell of cells) tr.append(cell);
      t.append(tr);
    }
    return t;
  };
  /** @param {string} text */
  const code = (text) => {
    const td = element("td");
    td.append(element("code", text));
    return td;
  };
  box.replaceChildren(
    element("h3", headings.operationsHeading),
    table(headings.operationColumns, guide.operations.map((op) => [code(op.mnemonic),
      element("td", String(op.code), "code"), code(op.base), element("td", op.effect)])),
    element("p", guide.wordHelp),
    element("h3", headings.dataLinesHeading),
    table(null, guide.dataForms.map((form) => [element("td", form.form), code(form.examples)])),
    element("p", guide.dataLineHelp),
    element("h3", headings.labelsHeading),
    element("p", guide.labelHelp),
    element("h3", headings.exampleHeading),
    element("pre", guide.exampleLines.join("\n")),
    element("p", guide.exampleHelp),
    element("h3", guide.windowHelpHeading),
    ...guide.windowHelp.map((text) => element("p", text)));
}

export function BindInstructionList() {
  c.FormInstructions.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && !c.FormInstructions.matches(":modal")) c.FormInstructions.close();
  });
}
