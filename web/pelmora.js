// The page: the window's controls and commands on the core built as
// WebAssembly (pelmora-core.js). Every rule of the machine, the assembler,
// the number formats and the file format is the core's; this script only
// moves texts between the controls and the core, as the window does.
(function () {
  "use strict";

  const kViewRows = 16;
  const kSavedNameWhenNone = "program.pel";
  // A run yields to the page after slices of about this many milliseconds.
  const kSliceMilliseconds = 40;
  // The first slice, in instructions, takes an ordinary program to its end
  // without a pause.
  const kFirstSlice = 1 << 24;
  // The slow run's pace: about four instructions a second.
  const kSlowRunMilliseconds = 250;

  const $ = (id) => document.getElementById(id);
  const c = {}; // the controls by their designer names
  for (const id of ["Form1", "Edit1", "Edit2", "Edit3", "Memo1", "Memo2", "ScrollBar1", "Button1",
    "Button2", "Button3", "Button4", "Button6", "StatusBar1", "File1", "Help1", "N1", "N2", "N4",
    "Open1", "Save1", "OpenDialog1", "Form2", "SaveQuestion", "ErrorDisplay", "Ended", "Restart",
    "Run1", "Assemble1", "Start1", "Step1", "StepBack1", "RunToCursor1", "SlowRun1", "Instructions1",
    "FormInstructions", "Cycle1"]) {
    c[id] = $(id);
  }

  let core = null;
  let machine = null;
  let baseline = null; // the source pane's text last started with, opened or saved
  let readAs = null; // the encoding the pane's file was read in, which its save keeps
  let lastName = null; // the file name last opened or saved, offered next time
  let busy = false; // a command is in progress; no other is taken meanwhile
  let filesRead = 0; // files opened or failed to open, for tests
  let slowRunTimer = null; // while a slow run goes on
  let choosingFile = false; // while the open command's file chooser is up

  // ---- status line and memory view -------------------------------------

  function SetStatusText(text) { c.StatusBar1.textContent = text; }
  function StatusText() { return c.StatusBar1.textContent; }

  // From 0 to the last position that shows sixteen rows, once the core is in.
  const scroll = createScrollBar(c.ScrollBar1, ScrollBar1Change);

  function FillMemoryView() {
    const first = scroll.position();
    const rows = [];
    for (let address = first; address < first + kViewRows; ++address) {
      rows.push(machine.memoryRow(address));
    }
    c.Memo1.value = rows.join("\n");
  }

  function RefreshMemoryRow(address) {
    const first = scroll.position();
    if (address < first || address >= first + kViewRows) return;
    // A row the user has deleted from the pane stays missing until the next fill.
    const rows = c.Memo1.value.split("\n");
    if (address - first >= rows.length) return;
    rows[address - first] = machine.memoryRow(address);
    c.Memo1.value = rows.join("\n");
  }

  // The view shows the rows from the new position; the rows carry their
  // addresses, so no field is written.
  function ScrollBar1Change() {
    FillMemoryView();
    UpdateMarks();
  }

  function ShowRegisters() {
    c.Edit1.value = machine.accumulatorText();
    c.Edit2.value = machine.programCounterText();
  }

  function ShowCycle(report) {
    for (const address of report.stored) storedWords.add(address);
    if (report.accumulatorChanged) c.Edit1.value = machine.accumulatorText();
    const first = scroll.position();
    for (const address of report.stored) {
      if (address >= first && address < first + kViewRows) RefreshMemoryRow(address);
    }
    if (report.programCounterChanged) c.Edit2.value = machine.programCounterText();
    if (report.status !== null) SetStatusText(report.status);
  }

  // ---- start-up ----------------------------------------------------------

  function FormCreate() {
    machine.reset();
    FillMemoryView();
    ShowRegisters();
    c.Edit3.value = core.formatAddress(0) + ":" + core.formatWord(0);
  }

  function StartUp() {
    StopSlowRun();
    if (machine) machine.delete();
    machine = new core.Machine();
    scroll.setPosition(0, false);
    SetStatusText("");
    c.Memo2.value = core.sampleProgram();
    c.Memo2.scrollTop = 0;
    if (baseline) baseline.delete();
    baseline = new core.SourceBaseline(c.Memo2.value);
    readAs = core.SourceEncoding.CodePage932;
    lastName = null;
    FormCreate();
    c.Ended.hidden = true;
    c.Form1.hidden = false;
    FitToViewport();
    UpdateMarks();
    UpdateRunMenu();
  }

  // ---- run and step ------------------------------------------------------

  const channel = new MessageChannel();
  let wake = null;
  channel.port1.onmessage = () => wake();
  function nextTask() {
    return new Promise((resolve) => { wake = resolve; channel.port2.postMessage(0); });
  }

  // The start command runs in slices; between them the page draws and takes
  // input, but no other command is taken until the run has ended.
  async function Button1Click() {
    BeginCommand();
    machine.beginRun(c.Edit2.value, core.instructionLimit);
    await FinishRun();
    EndCommand();
  }

  // Runs the run begun on the machine to its end, in slices; `report`
  // gives the report to show.
  async function FinishRun(report = () => machine.runReport()) {
    let slice = kFirstSlice;
    for (;;) {
      const began = performance.now();
      if (machine.continueRun(slice)) break;
      const took = Math.max(performance.now() - began, 1);
      slice = Math.max(1 << 16, Math.min(1 << 28, Math.round(slice * kSliceMilliseconds / took)));
      await nextTask();
    }
    ShowCycle(report());
  }

  function Button2Click() {
    BeginCommand();
    ShowCycle(machine.step(c.Edit2.value));
    EndCommand();
  }

  // ---- assemble and patch ------------------------------------------------

  function Button4Click() {
    StopSlowRun();
    SetStatusText("");
    const status = machine.assemble(c.Memo2.value);
    storedWords.clear();
    FillMemoryView();
    ShowRegisters();
    SetStatusText(status);
    // The cursor at the start of the line the message names, on view.
    const { errorLine } = machine.marks(c.Edit2.value, c.Memo2.value);
    if (errorLine !== null) {
      const start = lineStart(c.Memo2.value, errorLine);
      c.Memo2.focus();
      c.Memo2.setSelectionRange(start, start);
      sourceView.showLine(errorLine);
    }
    UpdateRunMenu();
    NotifyCycleView();
  }

  function Button6Click() {
    BeginCommand();
    const report = machine.patch(c.Edit3.value);
    SetStatusText(report.status);
    if (report.writtenAddress !== null) storedWords.add(report.writtenAddress);
    if (report.writtenAddress !== null) RefreshMemoryRow(report.writtenAddress);
    EndCommand();
  }

  // ---- the run menu ------------------------------------------------------

  // Before and after a command that step back can take back: the texts
  // and the machine before it, and what it changed.
  function BeginCommand() {
    StopSlowRun();
    storedWords.clear();
    machine.beginCommand(...CommandTexts());
  }
  function EndCommand() {
    machine.endCommand(...CommandTexts());
    UpdateRunMenu();
    NotifyCycleView();
  }
  function CommandTexts() { return [c.Edit1.value, c.Edit2.value, c.Edit3.value, StatusText()]; }

  function StepBack1Click() {
    StopSlowRun();
    storedWords.clear();
    const restored = machine.stepBack();
    if (restored !== null) {
      c.Edit1.value = restored.accumulator;
      c.Edit2.value = restored.programCounter;
      c.Edit3.value = restored.patch;
      SetStatusText(restored.status);
      for (const address of restored.memory) RefreshMemoryRow(address);
    }
    UpdateRunMenu();
    NotifyCycleView();
  }

  // The index of the source line that holds the cursor, which is its address.
  function CursorLine() {
    const before = c.Memo2.value.slice(0, c.Memo2.selectionStart);
    let line = 0;
    for (let k = before.indexOf("\n"); k >= 0; k = before.indexOf("\n", k + 1)) ++line;
    return line;
  }

  async function RunToCursor1Click() {
    const line = CursorLine();
    if (line >= core.memorySize) return;
    BeginCommand();
    machine.beginRunTo(c.Edit2.value, core.instructionLimit, line);
    await FinishRun(() => machine.runToReport(StatusText()));
    EndCommand();
  }

  function SlowRunning() { return slowRunTimer !== null; }

  function SlowRun1Click() {
    if (SlowRunning()) {
      StopSlowRun();
      return;
    }
    // The whole slow run is one command to step back over.
    storedWords.clear();
    machine.beginCommand(...CommandTexts());
    machine.startSlowRun(core.instructionLimit);
    slowRunTimer = setInterval(SlowRunTick, kSlowRunMilliseconds);
    UpdateRunMenu();
  }

  // A dialog, a file chooser or another command pauses the slow run.
  function Paused() { return busy || choosingFile || ModalOpen(); }
  // An open dialog other than the instruction list, which does not block.
  function ModalOpen() { return document.querySelector("dialog[open]:not(#FormInstructions)") !== null; }

  // One instruction of the slow run; the timer calls it, and so may tests.
  function SlowRunTick() {
    if (!SlowRunning() || Paused()) return;
    const report = machine.slowRunTick(c.Edit2.value);
    ShowCycle(report);
    if (report.finished) StopSlowRun();
    UpdateMarks();
    // The next instruction's phases fill the time until the next tick.
    if (!report.finished && CycleOpen()) {
      NotifyCycleView();
      PlayPhases(kSlowRunMilliseconds);
    }
  }

  function StopSlowRun() {
    if (!SlowRunning()) return;
    clearInterval(slowRunTimer);
    slowRunTimer = null;
    machine.endSlowRun();
    machine.endCommand(...CommandTexts());
    UpdateRunMenu();
    NotifyCycleView();
  }

  function UpdateRunMenu() {
    if (!machine) return;
    c.StepBack1.disabled = !machine.canStepBack();
    c.RunToCursor1.disabled = CursorLine() >= core.memorySize;
    c.SlowRun1.setAttribute("aria-checked", String(SlowRunning()));
  }

  // The memory view marks the next instruction's row, the word it uses and
  // the words the last command stored; the source pane the next
  // instruction's line, its word's line, or the error line, while the text
  // is the one assembled.
  const storedWords = new Set();
  let followedLine = null; // the line the source pane last followed
  function UpdateMarks() {
    if (!machine) return;
    const first = scroll.position();
    const marks = machine.aids(c.Edit2.value, c.Memo2.value, [...storedWords], first, kViewRows);
    const memory = [];
    const onView = (address) => address !== null && address >= first && address < first + kViewRows;
    if (onView(marks.memoryAddress)) memory.push([marks.memoryAddress - first, "next"]);
    if (onView(marks.operandAddress)) memory.push([marks.operandAddress - first, "operand"]);
    for (const address of storedWords) if (onView(address)) memory.push([address - first, "stored"]);
    memoryView.setMarks(memory);
    const lines = [];
    if (marks.nextLine !== null) lines.push([marks.nextLine, "next"]);
    if (marks.errorLine !== null) lines.push([marks.errorLine, "error"]);
    if (marks.operandLine !== null) lines.push([marks.operandLine, "operand"]);
    sourceView.setMarks(lines);
    // The pane follows the next instruction's line when it moves, without
    // moving the text cursor.
    if (marks.nextLine !== null && marks.nextLine !== followedLine) sourceView.showLine(marks.nextLine);
    followedLine = marks.nextLine;
    // The marks are colours on screen; a screen reader reads them from the
    // panes' descriptions.
    $("Memo1_Marks").textContent = marks.memoryDescription;
    $("Memo2_Marks").textContent = marks.sourceDescription;
    c.Edit1.title = machine.accumulatorTip();
    c.Edit2.title = core.programCounterTip(c.Edit2.value);
  }

  // A memory row's tooltip: its word in signed decimal and decoded.
  function MemoryRowTip(event) {
    const style = getComputedStyle(c.Memo1);
    // The pointer in the pane's own pixels, which the page's scale shrinks on screen.
    const y = (event.clientY - c.Memo1.getBoundingClientRect().top) / pageScale - c.Memo1.clientTop
      - parseFloat(style.paddingTop) + c.Memo1.scrollTop;
    const row = Math.floor(y / parseFloat(style.lineHeight));
    const tip = row >= 0 && row < kViewRows ? machine.memoryWordTip(scroll.position() + row) : "";
    if (c.Memo1.title !== tip) c.Memo1.title = tip;
  }

  let guideFilled = false;
  function Instructions1Click() {
    if (!guideFilled) {
      FillInstructionList($("FormInstructions_Text"), core.instructionGuide());
      guideFilled = true;
    }
    // Not modal: the student reads it while writing and running.
    const dialog = c.FormInstructions;
    dialog.querySelector(".closebox").onclick = () => dialog.close("cancel");
    if (!dialog.open) dialog.show();
    $("FormInstructions_OkButton").focus();
  }

  // The instruction list's page, from the core's texts.
  function FillInstructionList(box, guide) {
    const element = (tag, text, className) => {
      const e = document.createElement(tag);
      if (text !== undefined) e.textContent = text;
      if (className) e.className = className;
      return e;
    };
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
    const code = (text) => {
      const td = element("td");
      td.append(element("code", text));
      return td;
    };
    const list = (items) => {
      const ul = element("ul");
      for (const item of items) ul.append(element("li", item));
      return ul;
    };
    box.replaceChildren(
      element("h3", "命令"),
      table(["命令", "コード", "基本値", "働き"], guide.operations.map((op) => [code(op.mnemonic),
        element("td", String(op.code), "code"), code(op.base), element("td", op.effect)])),
      element("p", guide.wordHelp),
      element("h3", "データ行"),
      table(null, guide.dataForms.map((form) => [element("td", form.form), code(form.examples)])),
      element("p", guide.dataLineHelp),
      element("h3", "ラベル"),
      element("p", guide.labelHelp),
      element("h3", "例"),
      element("pre", guide.exampleLines.join("\n")),
      element("p", guide.exampleHelp),
      element("h3", guide.windowHelpHeading),
      list(guide.windowHelp));
  }

  // ---- files -------------------------------------------------------------

  function IsSourceChanged() { return baseline.isChanged(c.Memo2.value); }

  // The status note of the last open or save belongs to it: the next open,
  // new or save clears it, if the status line still shows it.
  let fileNote = "";
  function ClearFileNote() {
    if (fileNote !== "" && StatusText() === fileNote) SetStatusText("");
    fileNote = "";
  }
  function ShowFileNote(note) {
    if (note === "") return;
    SetStatusText(note);
    fileNote = note;
  }

  async function N4Click() {
    if (!(await MayDiscardSource())) return;
    StopSlowRun();
    c.Memo2.value = "";
    baseline.reset(c.Memo2.value);
    readAs = core.SourceEncoding.CodePage932;
    ClearFileNote();
  }

  // The file chooser answers later, by its change event, or never when it
  // is cancelled; the open itself is then a command of its own.
  async function Open1Click() {
    if (!(await MayDiscardSource())) return;
    c.OpenDialog1.value = "";
    // The chooser pauses a slow run until it answers; without the user's
    // activation the browser shows none, and nothing would end the pause.
    choosingFile = navigator.userActivation ? navigator.userActivation.isActive : false;
    c.OpenDialog1.click();
  }

  async function openFile(file) {
    // A file over the core's limit is refused before the browser reads it.
    if (file.size > core.maxFileBytes) {
      ++filesRead;
      await ShowErrorDisplay(core.fileTooLargeMessage(file.name));
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      ++filesRead;
      await ShowErrorDisplay(core.fileErrorMessage(file.name, "開けません", error.message));
      return;
    }
    ++filesRead;
    const read = core.readSourceFile(bytes);
    StopSlowRun();
    c.Memo2.value = read.text;
    c.Memo2.setSelectionRange(0, 0);
    c.Memo2.scrollTop = 0;
    lastName = file.name;
    baseline.reset(c.Memo2.value);
    readAs = read.encoding;
    // Only a file read as UTF-8 without a mark, or one whose separators were
    // replaced, is reported; any other open leaves the status line as it was.
    ClearFileNote();
    ShowFileNote(read.note);
    c.Memo2.focus();
  }

  // True when the text was saved, false when the user cancelled or it failed.
  async function Save1Click() {
    const text = c.Memo2.value;
    const bytes = core.encodeSourceFile(text, readAs);
    const name = lastName || kSavedNameWhenNone;
    if (typeof window.showSaveFilePicker === "function") {
      let handle;
      try {
        handle = await window.showSaveFilePicker({ suggestedName: name });
      } catch (error) {
        if (error.name === "AbortError") return false;
        await ShowErrorDisplay(core.fileErrorMessage(name, "保存できません", error.message));
        return false;
      }
      try {
        const writable = await handle.createWritable();
        await writable.write(bytes);
        await writable.close();
      } catch (error) {
        await ShowErrorDisplay(core.fileErrorMessage(handle.name, "保存できません", error.message));
        return false;
      }
      lastName = handle.name;
    } else {
      // Without a save picker the browser downloads the file, which counts
      // as saved: the page cannot learn where it went.
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      link.download = name;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      lastName = name;
    }
    baseline.reset(text);
    ClearFileNote();
    ShowFileNote(core.savedFileNote(text, readAs));
    return true;
  }

  // ---- dialogs -----------------------------------------------------------

  // Shows a modal dialog and resolves with the value of the button that
  // closed it; the close box and Escape give `cancelValue`.
  function showModal(dialog, cancelValue) {
    return new Promise((resolve) => {
      dialog.returnValue = cancelValue;
      const closebox = dialog.querySelector(".closebox");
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

  function N1Click() { return showModal(c.Form2, "cancel"); }
  // As in the window, the version dialog closes only by its OK button or
  // its close box, not by Escape.
  c.Form2.addEventListener("keydown", (event) => {
    if (event.key === "Escape") event.preventDefault();
  });
  c.Form2.addEventListener("cancel", (event) => event.preventDefault());

  function ShowErrorDisplay(message) {
    $("ErrorDisplay_Text").textContent = message;
    return showModal(c.ErrorDisplay, "ok");
  }

  // The window's question before a changed source program is lost: true
  // when the command may go on.
  async function MayDiscardSource() {
    if (!IsSourceChanged()) return true;
    const answer = await showModal(c.SaveQuestion, "cancel");
    if (answer === "save") return Save1Click();
    return answer === "discard";
  }

  function ShowSaveQuestionTexts() {
    const texts = core.saveQuestionTexts();
    $("SaveQuestion_Text").textContent = texts.question;
    $("SaveQuestion_Save").textContent = texts.save;
    $("SaveQuestion_DontSave").textContent = texts.discard;
    $("SaveQuestion_Cancel").textContent = texts.cancel;
  }

  // ---- the 課題 view -----------------------------------------------------

  // The assignment open in the 課題 panel, its last results and the case
  // row chosen in them.
  let assignment = null;
  let grades = null;
  let chosenCase = -1;
  let assignmentsRead = 0; // assignment files opened or failed to open, for tests
  const assignmentPanel = $("AssignmentWindow1");
  const assignmentChooser = $("OpenAssignmentDialog1");
  const caseRows = $("AssignmentCases1").tBodies[0];
  // An assignment file past this is refused by the core; only one byte
  // more is read of it.
  const kAssignmentReadBytes = (1 << 20) + 1;

  function OpenAssignment1Click() {
    assignmentChooser.value = "";
    assignmentChooser.click();
  }

  async function OpenAssignmentFile(file) {
    let bytes;
    try {
      bytes = new Uint8Array(await file.slice(0, kAssignmentReadBytes).arrayBuffer());
    } catch (error) {
      ++assignmentsRead;
      await ShowErrorDisplay(core.fileErrorMessage(file.name, "開けません", error.message));
      return;
    }
    await OpenAssignmentBytes(bytes, file.name);
  }

  // The reader's message, with the file's line and column, when the file
  // cannot be used; the assignment open before stays.
  async function OpenAssignmentBytes(bytes, name) {
    ++assignmentsRead;
    const next = new core.AssignmentFile(bytes, name);
    if (next.error() !== "") {
      const message = next.error();
      next.delete();
      await ShowErrorDisplay(message);
      return;
    }
    if (assignment) assignment.delete();
    assignment = next;
    grades = null;
    $("AssignmentTitle1").textContent = assignment.title();
    ShowDescription($("AssignmentDescription1"), assignment.description());
    ShowCaseRows();
    assignmentPanel.hidden = false;
    $("AssignmentCheckMenu1").disabled = false;
  }

  // A paragraph for each part between blank lines.
  function ShowDescription(box, text) {
    const paragraphs = text.split(/\n[ \t\u3000]*\n/).map((part) => part.trim()).filter((part) => part);
    box.replaceChildren(...paragraphs.map((part) => {
      const p = document.createElement("p");
      p.textContent = part;
      return p;
    }));
  }

  // The case rows: each case's name, and its result and reason once checked.
  function ShowCaseRows() {
    const names = assignment.caseNames();
    caseRows.replaceChildren(...names.map((name, index) => {
      const result = grades ? grades.cases[index] : null;
      const tr = document.createElement("tr");
      tr.tabIndex = -1;
      tr.dataset.index = String(index);
      tr.setAttribute("aria-selected", String(index === chosenCase));
      if (result) tr.className = result.pass ? "pass" : "fail";
      const verdict = result ? result.verdict : "";
      const reason = result ? result.reason : "";
      for (const [text, className] of [[name, "name"], [verdict, "result"], [reason, "reason"]]) {
        const td = document.createElement("td");
        td.textContent = text;
        td.className = className;
        tr.append(td);
      }
      return tr;
    }));
    const error = grades && grades.status !== "" ? grades.status : "";
    $("AssignmentError1").textContent = error === "" ? ""
      : `アセンブルエラー: ${error}` + (grades.lineText === null ? "" : `\n${grades.lineText}`);
    UpdateLoadCaseButton();
  }

  // Every case on a copy assembled from the source pane's text; the page's
  // machine, fields and step back stay as they are.
  function AssignmentCheck1Click() {
    if (!assignment) return;
    grades = assignment.grade(c.Memo2.value);
    if (chosenCase >= grades.cases.length) chosenCase = -1;
    ShowCaseRows();
    assignmentPanel.hidden = false;
  }

  function ChooseCase(index) {
    chosenCase = index;
    for (const tr of caseRows.rows) {
      tr.setAttribute("aria-selected", String(Number(tr.dataset.index) === index));
    }
    caseRows.rows[index]?.focus();
    UpdateLoadCaseButton();
  }

  // Only a case that failed on a program that assembled can be loaded.
  function UpdateLoadCaseButton() {
    const result = grades && chosenCase >= 0 ? grades.cases[chosenCase] : null;
    $("AssignmentLoadCase1").disabled = !result || result.pass || grades.status !== "";
  }

  // Assembles as アセンブル does, then sets the case's words and its start
  // as one command that step back takes back.
  function AssignmentLoadCase1Click() {
    if (!assignment || chosenCase < 0) return;
    Button4Click();
    if (StatusText() !== "") return;
    const loaded = machine.loadCase(assignment, chosenCase, ...CommandTexts());
    if (loaded.reason !== undefined) {
      SetStatusText(loaded.reason);
      return;
    }
    c.Edit2.value = loaded.programCounter;
    FillMemoryView();
    UpdateRunMenu();
    NotifyCycleView();
  }

  // A click on the assembly error puts the source pane's cursor at the
  // start of its line, on view, as アセンブル does; the machine stays.
  function ShowCheckedErrorLine() {
    if (!grades || grades.errorLine === null) return;
    const start = lineStart(c.Memo2.value, grades.errorLine);
    c.Memo2.focus();
    c.Memo2.setSelectionRange(start, start);
    sourceView.showLine(grades.errorLine);
    UpdateRunMenu();
  }

  // The panel moves by its caption, and stays within the page's view.
  function DragPanel(event) {
    if (event.button !== 0 || event.target.closest(".closebox")) return;
    event.preventDefault();
    const bar = event.currentTarget;
    const panel = bar.closest(".panel");
    bar.setPointerCapture(event.pointerId);
    const box = panel.getBoundingClientRect();
    const grabX = event.clientX - box.left;
    const grabY = event.clientY - box.top;
    const move = (e) => {
      const left = Math.min(Math.max(0, e.clientX - grabX), window.innerWidth - 40);
      const top = Math.min(Math.max(0, e.clientY - grabY), window.innerHeight - 24);
      panel.style.right = "auto";
      panel.style.bottom = "auto";
      panel.style.left = `${left}px`;
      panel.style.top = `${top}px`;
    };
    bar.addEventListener("pointermove", move);
    bar.addEventListener("lostpointercapture", () => bar.removeEventListener("pointermove", move),
      { once: true });
  }

  // A path in the page's address, as `?assignment=exercises/sum.toml`: only
  // a relative path to a file under the page's folder is taken.
  function SitePathUrl(text) {
    if (text === "" || /^[a-z][a-z0-9+.-]*:/i.test(text) || text.startsWith("/") || text.includes("\\")
      || text.split("/").includes("..")) return null;
    const folder = new URL(".", location.href);
    const url = new URL(text, folder);
    if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname)) return null;
    if (url.pathname === folder.pathname) return null;
    return url;
  }

  async function OpenAssignmentFromAddress() {
    const wanted = new URLSearchParams(location.search).get("assignment");
    if (wanted === null) return;
    if (location.protocol === "file:") {
      SetStatusText(
        "ファイルから開いたページでは課題を URL で読み込めません。ファイル > 課題を開く… を使ってください");
      return;
    }
    const url = SitePathUrl(wanted);
    if (url === null) {
      SetStatusText(`課題の URL には、このサイトの中のファイルを相対パスで書いてください: ${wanted}`);
      return;
    }
    const name = decodeURIComponent(url.pathname.slice(url.pathname.lastIndexOf("/") + 1));
    let bytes;
    try {
      const response = await fetch(url, { credentials: "same-origin", redirect: "error" });
      if (!response.ok) throw new Error(`HTTP ${response.status} ${response.statusText}`.trim());
      bytes = new Uint8Array(await response.arrayBuffer());
    } catch (error) {
      ++assignmentsRead;
      await ShowErrorDisplay(core.fileErrorMessage(name, "開けません", error.message));
      return;
    }
    await OpenAssignmentBytes(bytes.subarray(0, kAssignmentReadBytes), name);
  }

  function BindAssignmentView() {
    const bind = (id, handler) => $(id).addEventListener("click", (event) => {
      event.stopPropagation();
      command(handler);
    });
    bind("OpenAssignment1", OpenAssignment1Click);
    bind("AssignmentCheckMenu1", AssignmentCheck1Click);
    bind("AssignmentCheck1", AssignmentCheck1Click);
    bind("AssignmentLoadCase1", AssignmentLoadCase1Click);
    $("AssignmentClose1").addEventListener("click", () => { assignmentPanel.hidden = true; });
    $("AssignmentError1").addEventListener("click", ShowCheckedErrorLine);
    assignmentPanel.addEventListener("keydown", (event) => {
      if (event.key === "Escape") assignmentPanel.hidden = true;
    });
    $("AssignmentWindow1_Bar").addEventListener("pointerdown", DragPanel);
    assignmentChooser.addEventListener("change", () => {
      const file = assignmentChooser.files[0];
      if (file) command(() => OpenAssignmentFile(file));
    });
    caseRows.addEventListener("click", (event) => {
      const tr = event.target.closest("tr");
      if (tr) ChooseCase(Number(tr.dataset.index));
    });
    caseRows.addEventListener("keydown", (event) => {
      const moves = { ArrowUp: -1, ArrowDown: 1 };
      if (!(event.key in moves) || caseRows.rows.length === 0) return;
      event.preventDefault();
      ChooseCase(Math.min(caseRows.rows.length - 1, Math.max(0, chosenCase + moves[event.key])));
    });
    // Alt+Shift+K checks; the key's code, since Option+Shift+K types a
    // character on a Mac.
    document.addEventListener("keydown", (event) => {
      if (event.code !== "KeyK" || !event.altKey || !event.shiftKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      if (!assignment || c.Form1.hidden || ModalOpen()) return;
      command(AssignmentCheck1Click);
    });
  }
  BindAssignmentView();

  // ---- the cycle view ----------------------------------------------------

  // The next instruction's phases from the core, drawn in SVG one phase at
  // a time. The view never changes the machine itself: past the last phase
  // it runs the step command, so the step and its step-back entry are
  // ステップ's. Closed, it is not drawn at all; a run draws it once, at its end.
  const cyclePanel = $("CycleWindow1");
  const cycleCanvas = $("CycleCanvas1");
  const kSvg = "http://www.w3.org/2000/svg";
  const kCycleWidth = 780;
  const kBoxHeight = 46;
  const kStripLeft = 480;
  const kStripRowHeight = 24;
  let cycle = null; // machine.nextPhases' description of the next instruction
  let cyclePhase = 0;
  let cycleStale = true; // changed while closed: described again when opened
  let cyclePlay = null; // the timer that plays a slow run's phases
  let cycleDescribes = 0; // how often it was described, for tests

  function CycleOpen() { return !cyclePanel.hidden; }

  function Cycle1Click() {
    cyclePanel.hidden = false;
    if (cycleStale) DescribeCycle();
    cycleCanvas.focus();
  }

  function CloseCycleView() {
    StopCyclePlay();
    cyclePanel.hidden = true;
  }

  // After every command, and when the program counter field is typed into:
  // back to the fetch of the new next instruction.
  function NotifyCycleView() {
    StopCyclePlay();
    if (!machine) return;
    if (!CycleOpen()) {
      cycleStale = true;
      return;
    }
    DescribeCycle();
  }

  function DescribeCycle() {
    ++cycleDescribes;
    cycleStale = false;
    cycle = machine.nextPhases(c.Edit2.value);
    cyclePhase = 0;
    DrawCycle();
  }

  function AdvancePhase() {
    StopCyclePlay();
    if (!cycle) return;
    if (cyclePhase + 1 < cycle.phases.length) {
      ++cyclePhase;
      DrawCycle();
      return;
    }
    command(Button2Click);
  }

  // Shows the phases one after another within `milliseconds`.
  function PlayPhases(milliseconds) {
    StopCyclePlay();
    if (!cycle || cycle.phases.length < 2) return;
    cyclePlay = setInterval(() => {
      if (cyclePhase + 1 < cycle.phases.length) {
        ++cyclePhase;
        DrawCycle();
      }
      if (cyclePhase + 1 >= cycle.phases.length) StopCyclePlay();
    }, Math.floor(milliseconds / cycle.phases.length));
  }
  function StopCyclePlay() {
    if (cyclePlay === null) return;
    clearInterval(cyclePlay);
    cyclePlay = null;
  }

  // The value each part carries so far: the registers before the
  // instruction, then the phases up to the one shown, later ones replacing
  // earlier ones.
  function ShownValues() {
    const shown = {};
    if (cycle.programCounterText !== null) shown.programCounter = { text: cycle.programCounterText, decoded: "" };
    shown.accumulator = { text: cycle.accumulatorText, decoded: "" };
    for (let k = 0; k <= cyclePhase; ++k) {
      for (const value of cycle.phases[k].values) shown[value.part] = value;
    }
    return shown;
  }

  function svg(tag, attributes, text) {
    const e = document.createElementNS(kSvg, tag);
    for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, String(value));
    if (text !== undefined) e.textContent = text;
    return e;
  }
  function valueLine(value) {
    if (!value) return "";
    return value.decoded ? `${value.text}  ${value.decoded}` : value.text;
  }
  function box(x, y, width, title, value, lit, part) {
    const g = svg("g", { class: lit ? "part lit" : "part", "data-part": part });
    g.append(svg("rect", { class: "box", x, y, width, height: kBoxHeight, rx: 6 }),
      svg("text", { class: "title", x: x + 8, y: y + 15 }, title),
      svg("text", { x: x + 8, y: y + kBoxHeight - 9 }, value));
    return g;
  }
  function link(x1, y1, x2, y2, lit) {
    return svg("line", { class: lit ? "link lit" : "link", x1, y1, x2, y2 });
  }

  function DrawCycle() {
    const phase = cycle.phases[cyclePhase];
    const lit = (part) => phase.lit.includes(part);
    const shown = ShownValues();
    const parts = [];
    const addressLit = lit("addressBus");
    const dataLit = lit("dataBus");
    const addressBusTop = 300;
    const dataBusTop = 344;
    parts.push(link(361, 39, 374, 39, addressLit), link(374, 39, 374, addressBusTop, addressLit),
      link(361, 225, 384, 225, dataLit), link(384, 225, 384, dataBusTop, dataLit));
    parts.push(box(20, 16, 340, "プログラムカウンタ", valueLine(shown.programCounter),
      lit("programCounter"), "programCounter"));
    const ir = shown.instructionRegister;
    let codeText = "";
    let addressText = "";
    if (ir) {
      const bits = core.formatWord(ir.value);
      codeText = `${bits.slice(0, 3)} (${(ir.value & 0xE000) >> 13})`;
      addressText = `${bits.slice(3)} (${ir.value & 0x1FFF})`;
    }
    const irLit = lit("instructionRegister");
    parts.push(box(20, 78, 110, "命令コード", codeText, irLit, "instructionRegister"),
      box(136, 78, 224, "命令レジスタのアドレス", addressText, irLit, "instructionRegister"));
    parts.push(box(20, 140, 165, "デコーダ", shown.decoder ? shown.decoder.decoded : "", lit("decoder"), "decoder"),
      box(195, 140, 165, "ALU", valueLine(shown.alu), lit("alu"), "alu"),
      box(20, 202, 340, "アキュムレータ", valueLine(shown.accumulator), lit("accumulator"), "accumulator"));

    // The strip: the word at the program counter and the operand's word.
    let top = 16;
    let previous = null;
    for (const row of cycle.strip) {
      if (previous !== null && row.address !== previous + 1) {
        parts.push(svg("text", { x: kStripLeft + 140, y: top + 12 }, "…"));
        top += kStripRowHeight / 2 + 4;
      }
      previous = row.address;
      const rowLit = lit("memoryWord") && phase.memoryWord === row.address;
      let text = `${row.row}  ${row.decoded}`;
      if (rowLit) {
        const value = phase.values.find((v) => v.part === "memoryWord");
        if (value && value.value !== row.word) {
          text = `${core.formatAddress(row.address)}:${core.formatWord(value.value)}  ${machine.decodeWord(value.value)}`;
        }
      }
      let tag = "";
      if (cycle.fetchAddress === row.address) tag = "PC →";
      else if (cycle.operandWord === row.address) tag = "オペランド →";
      const g = svg("g", { class: rowLit ? "part lit" : "part", "data-part": "memoryWord", "data-address": row.address });
      g.append(svg("rect", { class: "box", x: kStripLeft, y: top, width: kCycleWidth - kStripLeft - 20, height: kStripRowHeight }),
        svg("text", { x: kStripLeft + 6, y: top + 17 }, text));
      parts.push(g, svg("text", { class: "tag", x: kStripLeft - 4, y: top + 17 }, tag));
      top += kStripRowHeight;
    }
    parts.push(link(kStripLeft + 60, top, kStripLeft + 60, addressBusTop, addressLit),
      link(kStripLeft + 110, top, kStripLeft + 110, dataBusTop, dataLit));

    for (const [y, title, part, on] of [[addressBusTop, "アドレスバス", "addressBus", addressLit],
      [dataBusTop, "データバス", "dataBus", dataLit]]) {
      const g = svg("g", { class: on ? "part lit" : "part", "data-part": part });
      g.append(svg("rect", { class: "box", x: 20, y, width: kCycleWidth - 40, height: 32, rx: 6 }),
        svg("text", { class: "title", x: 30, y: y + 20 }, title),
        svg("text", { x: 130, y: y + 20 }, on ? valueLine(shown[part]) : ""));
      parts.push(g);
    }
    cycleCanvas.replaceChildren(...parts);
    $("CycleSentence1").textContent = phase.sentence;
    cyclePanel.setAttribute("aria-description", phase.sentence);
  }

  function BindCycleView() {
    $("CyclePhase1").addEventListener("click", () => AdvancePhase());
    $("CycleInstruction1").addEventListener("click", () => command(Button2Click));
    $("CycleClose1").addEventListener("click", () => CloseCycleView());
    $("CycleWindow1_Bar").addEventListener("pointerdown", DragPanel);
    // Space moves one phase wherever the focus is in the panel, a button too.
    cyclePanel.addEventListener("keydown", (event) => {
      if (event.key === "Escape") CloseCycleView();
      if (event.key !== " " || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
      event.preventDefault();
      if (!event.repeat || cyclePhase + 1 < cycle.phases.length) AdvancePhase();
    });
    cyclePanel.addEventListener("keyup", (event) => { if (event.key === " ") event.preventDefault(); });
  }
  BindCycleView();

  // ---- exit --------------------------------------------------------------

  // A page cannot close its tab, so the program ends in the page, which
  // offers to start it again.
  async function Close() {
    if (!(await MayDiscardSource())) return;
    StopSlowRun();
    c.Form1.hidden = true;
    c.Ended.hidden = false;
    c.Restart.focus();
  }

  function Button3Click() { return Close(); }
  function N2Click() { return Close(); }

  window.addEventListener("beforeunload", (event) => {
    if (!machine || c.Form1.hidden || !IsSourceChanged()) return;
    event.preventDefault();
    event.returnValue = "";
  });

  // ---- fitting the screen ------------------------------------------------

  // The window scales as a whole, keeping its proportions, to fit a small
  // viewport (a zoomed laptop, a tablet, a phone held sideways), so that the
  // status line stays in view; it never grows past its own size. Negative
  // margins take the unscaled size out of the page's layout, so that no
  // scroll bar comes of it. Pointer positions on screen are divided by
  // `pageScale` where they meet layout sizes.
  let pageScale = 1;
  function FitToViewport() {
    const form = c.Form1;
    if (form.hidden) return;
    const body = getComputedStyle(document.body);
    const roomX = document.documentElement.clientWidth - parseFloat(body.paddingLeft) - parseFloat(body.paddingRight);
    const roomY = window.innerHeight - parseFloat(body.paddingTop) - parseFloat(body.paddingBottom);
    const width = form.offsetWidth;
    const height = form.offsetHeight;
    pageScale = Math.min(1, roomX / width, roomY / height);
    const scaled = pageScale < 1;
    form.style.transformOrigin = "0 0";
    form.style.transform = scaled ? `scale(${pageScale})` : "";
    form.style.marginRight = scaled ? `${width * (pageScale - 1)}px` : "";
    form.style.marginBottom = scaled ? `${height * (pageScale - 1)}px` : "";
    // An inline block sits on the baseline of its last line, which the scale
    // does not move: aligned at the top, it takes only its scaled height.
    form.style.verticalAlign = scaled ? "top" : "";
  }
  window.addEventListener("resize", FitToViewport);

  // ---- menus -------------------------------------------------------------

  const menuTitles = [c.File1, c.Run1, c.Help1];
  const menuBar = $("MainMenu1");
  function closeMenus() {
    for (const title of menuTitles) title.setAttribute("aria-expanded", "false");
    if (menuBar.contains(document.activeElement)) ReturnFocus(focusBeforeMenu);
  }

  // Focus goes back after a menu or a dialog to the control that had it
  // before: a menu item that opened a dialog is hidden by then.
  let focusBeforeMenu = null;
  document.addEventListener("focusin", (event) => {
    if (!menuBar.contains(event.target) && !event.target.closest("dialog")) focusBeforeMenu = event.target;
  });
  function FocusToReturnTo() {
    const active = document.activeElement;
    return !active || active === document.body || menuBar.contains(active) ? focusBeforeMenu : active;
  }
  function ReturnFocus(element) {
    if (element && element.isConnected && !element.closest("[hidden]")) element.focus({ preventScroll: true });
  }

  // The menus by keyboard: Left and Right move between the titles, Down,
  // Enter and Space open one on its first item, Up and Down (Home, End)
  // move between its items, and Escape closes it back to its title.
  function menuItems(title) {
    return [...title.nextElementSibling.querySelectorAll("button")].filter((item) => !item.disabled);
  }
  function openMenu(title, focusItem) {
    for (const t of menuTitles) t.setAttribute("aria-expanded", "false");
    UpdateRunMenu();
    title.setAttribute("aria-expanded", "true");
    const items = menuItems(title);
    (focusItem === "last" ? items[items.length - 1] : items[0] ?? title).focus();
  }
  function MenuKey(event) {
    const title = menuTitles.find((t) => t.parentElement.contains(event.target));
    if (!title || event.altKey || event.ctrlKey || event.metaKey) return;
    const open = title.getAttribute("aria-expanded") === "true";
    const onTitle = event.target === title;
    const items = menuItems(title);
    const here = items.indexOf(event.target);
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
      if (key === "Escape") ReturnFocus(focusBeforeMenu);
      return;
    } else {
      return;
    }
    event.preventDefault();
  }
  menuBar.addEventListener("keydown", MenuKey);
  // While a menu is open, pointing at the other title opens that one; the
  // click that follows keeps it open.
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
  // The run menu's keys, as in the window but for assembling: F7 turns on
  // caret browsing in the browser, so the page takes F2 for it.
  const shortcuts = [
    ["F2", false, false, "Assemble1"], ["F9", false, false, "Start1"], ["F8", false, false, "Step1"],
    ["F8", true, false, "StepBack1"], ["F4", false, false, "RunToCursor1"], ["F9", false, true, "SlowRun1"],
  ];
  // Keyboards without F-keys (Chromebooks, iPads) have the same commands on
  // Alt+Shift and a letter, as 課題の確認 has Alt+Shift+K. The letters are
  // ones that neither Chromium, Firefox, Safari, ChromeOS nor iPadOS takes
  // with Alt+Shift (ChromeOS takes A, B, I, L, M, N, S, T; Firefox opens its
  // menus by E, F, H, V; Alt+Shift+D and Alt+Shift+Y are left free). Matched
  // by the key's code, since Option+Shift and a letter types a character on
  // an iPad or a Mac.
  const letterShortcuts = [
    ["KeyG", "Assemble1"], ["KeyR", "Start1"], ["KeyP", "Step1"], ["KeyO", "StepBack1"],
    ["KeyC", "RunToCursor1"], ["KeyW", "SlowRun1"],
  ];
  function ShortcutItem(event) {
    if (event.altKey && event.shiftKey && !event.ctrlKey && !event.metaKey) {
      return letterShortcuts.find(([code]) => event.code === code)?.[1];
    }
    return shortcuts.find(([key, shift, ctrl]) => event.key === key && event.shiftKey === shift
      && event.ctrlKey === ctrl && !event.altKey && !event.metaKey)?.[3];
  }
  document.addEventListener("keydown", (event) => {
    const modal = ModalOpen();
    if (event.key === "Escape") {
      closeMenus();
      // Escape in a dialog is the dialog's.
      if (!modal) StopSlowRun();
      return;
    }
    const shortcut = ShortcutItem(event);
    if (!shortcut || modal || c.Form1.hidden) return;
    event.preventDefault();
    UpdateRunMenu();
    const item = c[shortcut];
    if (!item.disabled) item.click();
  });

  // ---- commands ----------------------------------------------------------

  function setBusy(on) {
    busy = on;
    document.body.classList.toggle("busy", on);
  }

  // Each command runs to its end before another is taken, as in the window;
  // one chosen meanwhile is dropped.
  async function command(handler) {
    if (busy || !machine) return;
    closeMenus();
    setBusy(true);
    try {
      await handler();
    } finally {
      setBusy(false);
      UpdateMarks();
    }
  }

  const handlers = {
    FormCreate, ScrollBar1Change, Button6Click, Button1Click, Button2Click, Button3Click,
    Button4Click, N2Click, N1Click, N4Click, Open1Click, Save1Click, StepBack1Click,
    RunToCursor1Click, SlowRun1Click, SlowRunTick, Instructions1Click, Cycle1Click,
  };
  const bindings = [
    ["Button1", Button1Click], ["Button2", Button2Click], ["Button3", Button3Click],
    ["Button4", Button4Click], ["Button6", Button6Click], ["N4", N4Click], ["Open1", Open1Click],
    ["Save1", Save1Click], ["N2", N2Click], ["N1", N1Click], ["Assemble1", Button4Click],
    ["Start1", Button1Click], ["Step1", Button2Click], ["StepBack1", StepBack1Click],
    ["RunToCursor1", RunToCursor1Click], ["SlowRun1", SlowRun1Click],
    ["Instructions1", Instructions1Click], ["Cycle1", Cycle1Click],
  ];
  for (const [id, handler] of bindings) {
    c[id].addEventListener("click", (event) => {
      event.stopPropagation();
      command(handler);
    });
  }
  // The user guide is a page of the site; it opens in a tab of its own, so
  // that the program and its unsaved text stay as they are.
  $("Guide1").addEventListener("click", () => {
    closeMenus();
    window.open("guide-ja.html", "_blank", "noopener");
  });
  // Typing into a field or into the source stops a slow run first, so that
  // it never reads a half-typed text.
  for (const editor of [c.Edit1, c.Edit2, c.Edit3, c.Memo2]) {
    editor.addEventListener("beforeinput", () => StopSlowRun());
  }
  // The memory view never scrolls its own rows, which are a little taller
  // than the pane: row P stays at its top, and the wheel moves the scroll bar.
  c.Memo1.addEventListener("scroll", () => { c.Memo1.scrollTop = 0; });
  c.Memo1.addEventListener("wheel", scroll.wheel, { passive: false });
  c.Edit2.addEventListener("input", () => {
    UpdateMarks();
    NotifyCycleView();
  });
  c.Memo1.addEventListener("mousemove", (event) => { if (machine) MemoryRowTip(event); });
  c.Memo1.addEventListener("input", () => UpdateMarks());
  c.Memo2.addEventListener("input", () => {
    UpdateMarks();
    UpdateRunMenu();
  });
  for (const type of ["keyup", "pointerup", "select"]) {
    c.Memo2.addEventListener(type, () => UpdateRunMenu());
  }
  c.OpenDialog1.addEventListener("cancel", () => { choosingFile = false; });
  c.OpenDialog1.addEventListener("change", () => {
    choosingFile = false;
    const file = c.OpenDialog1.files[0];
    if (file) command(() => openFile(file));
  });
  c.Restart.addEventListener("click", () => StartUp());

  // ---- the scroll bar ----------------------------------------------------

  // A vertical scroll bar over a range of positions: the arrows and a click in the
  // trough move one row (held, they repeat), the thumb drags, and with the
  // focus the arrow, page, Home and End keys move it. `onChange` runs only
  // when the position really changes.
  function createScrollBar(element, onChange) {
    const trough = element.querySelector(".trough");
    const thumb = element.querySelector(".thumb");
    let min = 0;
    let max = 0;
    let value = 0;
    let repeat = null;

    function draw() {
      const room = trough.clientHeight - thumb.offsetHeight;
      thumb.style.top = `${max > min ? Math.round((room * (value - min)) / (max - min)) : 0}px`;
      element.setAttribute("aria-valuenow", String(value));
    }
    function setPosition(next, notify = true) {
      const clamped = Math.min(max, Math.max(min, Math.round(next)));
      if (clamped === value) return;
      value = clamped;
      draw();
      if (notify && !busy) onChange();
    }
    function stopRepeat() {
      clearTimeout(repeat);
      repeat = null;
    }
    function holdStep(delta) {
      setPosition(value + delta);
      stopRepeat();
      const again = (delay) => {
        repeat = setTimeout(() => {
          setPosition(value + delta);
          again(50);
        }, delay);
      };
      again(400);
    }

    element.addEventListener("pointerdown", (event) => {
      if (busy || event.button !== 0) return;
      event.preventDefault();
      element.focus();
      element.setPointerCapture(event.pointerId);
      const target = event.target;
      if (target.classList.contains("up")) holdStep(-1);
      else if (target.classList.contains("down")) holdStep(1);
      else if (target === thumb) {
        const grab = event.clientY - thumb.getBoundingClientRect().top;
        const move = (e) => {
          const room = trough.clientHeight - thumb.offsetHeight;
          const top = (e.clientY - trough.getBoundingClientRect().top - grab) / pageScale;
          setPosition(min + ((max - min) * top) / Math.max(room, 1));
        };
        element.addEventListener("pointermove", move);
        element.addEventListener("pointerup", () => element.removeEventListener("pointermove", move),
          { once: true });
      } else if (target === trough) {
        holdStep(event.clientY < thumb.getBoundingClientRect().top ? -1 : 1);
      }
    });
    element.addEventListener("pointerup", stopRepeat);
    element.addEventListener("pointercancel", stopRepeat);
    element.addEventListener("lostpointercapture", stopRepeat);
    // Three rows a notch, over the bar and over the memory view.
    function wheel(event) {
      event.preventDefault();
      if (!busy) setPosition(value + Math.sign(event.deltaY) * 3);
    }
    element.addEventListener("wheel", wheel, { passive: false });
    element.addEventListener("keydown", (event) => {
      const moves = { ArrowUp: -1, ArrowDown: 1, PageUp: -1, PageDown: 1 };
      if (busy) return;
      if (event.key in moves) setPosition(value + moves[event.key]);
      else if (event.key === "Home") setPosition(min);
      else if (event.key === "End") setPosition(max);
      else return;
      event.preventDefault();
    });
    new ResizeObserver(draw).observe(trough);
    function setRange(low, high) {
      min = low;
      max = high;
      element.setAttribute("aria-valuemin", String(min));
      element.setAttribute("aria-valuemax", String(max));
      value = Math.min(max, Math.max(min, value));
      draw();
    }
    return { position: () => value, setPosition, setRange, wheel };
  }

  // ---- the marks' backdrops ----------------------------------------------

  function lineStart(text, line) {
    let start = 0;
    for (let k = 0; k < line && start >= 0; ++k) start = text.indexOf("\n", start) + 1;
    return Math.max(start, 0);
  }

  // A backdrop under a text area that lays out its lines as the area does,
  // so that a line can carry a background; with `gutter`, each program
  // line shows its address at the left, and the area's text narrows.
  function createLineView(pane, { gutter = false } = {}) {
    const back = document.createElement("div");
    back.className = gutter ? "backdrop gutter" : "backdrop";
    back.id = `${pane.id}_Backdrop`;
    back.setAttribute("aria-hidden", "true");
    pane.before(back);
    pane.classList.add("marked");
    if (gutter) pane.classList.add("gutter");
    let text = null;
    let parts = [];
    let lines = [];
    let wanted = [];
    let shown = [];
    let digits = 0;
    let wasNumbered = 0; // how many lines had an address at the last build
    let placed = false;

    function newLine(part) {
      const line = document.createElement("div");
      line.className = "line";
      line.textContent = part;
      return line;
    }
    // Only the lines between the unchanged first and last ones are made
    // anew, so that typing in a long program stays quick.
    function build() {
      for (const [line, mark] of shown) lines[line]?.classList.remove(mark);
      shown = [];
      text = pane.value;
      const next = text.split("\n");
      let first = 0;
      while (first < parts.length && first < next.length && parts[first] === next[first]) ++first;
      let last = 0;
      while (last < parts.length - first && last < next.length - first
        && parts[parts.length - 1 - last] === next[next.length - 1 - last]) ++last;
      const made = next.slice(first, next.length - last).map(newLine);
      // No spread into splice or append: a paste of a million lines would
      // pass more arguments than a call takes.
      const gone = lines.slice(first, parts.length - last);
      lines = lines.slice(0, first).concat(made, lines.slice(parts.length - last));
      if (gone.length === parts.length) back.replaceChildren();
      else for (const line of gone) line.remove();
      const fragment = document.createDocumentFragment();
      for (const line of made) fragment.appendChild(line);
      const after = lines[first + made.length];
      if (after) after.before(fragment);
      else back.append(fragment);
      const shifted = next.length !== parts.length;
      parts = next;
      if (gutter) {
        // Each program line's address is its index; the lines after the
        // changed ones get theirs anew only when they moved. A line past
        // the last address has none, as the assembler reads no further.
        // Only lines below the last address carry one, so a shift renumbers
        // no further than where the numbered lines were and now are.
        const numbered = Math.min(core.sourceLineCount(text), core.memorySize);
        const reach = Math.max(numbered, wasNumbered + Math.max(0, made.length - gone.length), first + made.length);
        const end = Math.min(shifted || numbered !== wasNumbered ? reach : first + made.length + 1, lines.length);
        wasNumbered = numbered;
        for (let k = Math.max(0, Math.min(first, numbered - 1)); k < end; ++k) {
          const address = k < numbered ? core.formatAddress(k) : null;
          if (address === null) delete lines[k].dataset.address;
          else if (lines[k].dataset.address !== address) lines[k].dataset.address = address;
        }
        const wide = core.formatAddress(Math.max(numbered - 1, 0)).length;
        if (wide !== digits) {
          digits = wide;
          for (const e of [pane, back]) e.style.setProperty("--gutter-width", `calc(${digits}ch + 6px)`);
        }
      }
      if (!placed) {
        back.style.left = `${pane.offsetLeft + pane.clientLeft}px`;
        back.style.top = `${pane.offsetTop + pane.clientTop}px`;
        back.style.width = `${pane.clientWidth}px`;
        back.style.height = `${pane.clientHeight}px`;
        placed = true;
      }
      requestAnimationFrame(() => { back.scrollTop = pane.scrollTop; });
    }
    function apply() {
      if (pane.value !== text) build();
      for (const [line, mark] of shown) lines[line]?.classList.remove(mark);
      shown = wanted.filter(([line]) => line < lines.length);
      for (const [line, mark] of shown) lines[line].classList.add(mark);
    }
    pane.addEventListener("scroll", () => { back.scrollTop = pane.scrollTop; });
    return {
      // [[line, "next" or "error"], ...]
      setMarks(marks) {
        wanted = marks;
        apply();
      },
      // Scrolls the pane so that the line is on view.
      showLine(line) {
        apply();
        const element = lines[line];
        if (!element) return;
        const top = element.offsetTop;
        if (top < pane.scrollTop || top + element.offsetHeight > pane.scrollTop + pane.clientHeight) {
          pane.scrollTop = Math.max(0, top - Math.floor(pane.clientHeight / 3));
        }
        back.scrollTop = pane.scrollTop;
      },
      marked: () => shown.map(([line, mark]) => [line, mark]),
    };
  }
  const memoryView = createLineView(c.Memo1);
  const sourceView = createLineView(c.Memo2, { gutter: true });

  // ---- loading -----------------------------------------------------------

  // The core starts the page. When it cannot load (the WebAssembly does not
  // compile or instantiate, or the core's script is missing or broken), the
  // page says so with the reason instead of staying blank.
  function LoadCore() {
    if (typeof createPelmoraCore !== "function") {
      return Promise.reject(new Error("pelmora-core.js がないか、壊れています"));
    }
    return createPelmoraCore();
  }
  function ShowLoadFailure(error) {
    // Without emscripten's advice to its developers, which says nothing to a user.
    const reason = ((error && error.message) || String(error))
      .replace(/\s*Build with -s ASSERTIONS=1 for more info\.$/, "");
    $("LoadFailure_Reason").textContent = reason;
    $("LoadFailure").hidden = false;
    c.Form1.hidden = true;
  }
  // Offline and installable where the browser trusts the page's origin
  // (https, or http on the local machine): a service worker keeps the site's
  // files (pelmora-sw.js). Opened from disk, the page goes without one.
  function RegisterServiceWorker() {
    if (!/^https?:$/.test(location.protocol) || !("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("pelmora-sw.js").catch((error) => {
      console.warn("Pelmora: the page cannot be kept for offline use:", error);
    });
  }
  RegisterServiceWorker();

  const ready = LoadCore().then((module) => {
    core = module;
    scroll.setRange(0, core.memorySize - kViewRows);
    ShowSaveQuestionTexts();
    StartUp();
    document.body.dataset.ready = "true";
    OpenAssignmentFromAddress();
    return true;
  }).catch((error) => {
    ShowLoadFailure(error);
    return false;
  });

  // Tests and the benchmark drive the page through the same handlers, given
  // only to the test build's hook script; the shipped site has none.
  if (typeof window.pelmoraTestHooks !== "function") return;
  window.pelmoraTestHooks({
    handlers,
    // Runs a command as its control does; resolves when it has ended.
    command: (name) => command(handlers[name]),
    ready,
    scrollBar: scroll,
    // The marked lines: {memory: [[row, mark]], source: [[line, mark]]}.
    marks: () => ({ memory: memoryView.marked(), source: sourceView.marked() }),
    slowRunning: () => SlowRunning(),
    historySize: () => machine.historySize(),
    statusText: StatusText,
    isModified: () => IsSourceChanged(),
    filesRead: () => filesRead,
    machine: () => machine,
    core: () => core,
    assignmentsRead: () => assignmentsRead,
    // The cycle view: {phase, phases, describes, playing, fetchAddress}.
    cycle: () => ({
      phase: cyclePhase, phases: cycle ? cycle.phases.length : 0, describes: cycleDescribes,
      playing: cyclePlay !== null, fetchAddress: cycle ? cycle.fetchAddress : null,
      sentences: cycle ? cycle.phases.map((p) => p.sentence) : [],
    }),
    drawCycle: () => DrawCycle(),
  });
})();
