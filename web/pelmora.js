// The page: the window's controls and commands on the core built as
// WebAssembly (pelmora-core.js). Every rule of the machine, the assembler,
// the number formats and the file format is the core's; this script only
// moves texts between the controls and the core, as the window does.
(function () {
  "use strict";

  const kSavedNameWhenNone = "program.pel";

  const $ = (id) => document.getElementById(id);
  const c = {}; // the controls by their designer names
  for (const id of ["Form1", "Edit1", "Edit2", "Edit3", "Memo1", "Memo2", "ScrollBar1", "Button1",
    "Button2", "Button3", "Button4", "Button6", "StatusBar1", "File1", "Help1", "N1", "N2", "N4",
    "Open1", "Save1", "OpenDialog1", "Form2", "SaveQuestion", "ErrorDisplay", "Ended", "Restart",
    "Run1", "Assemble1", "Start1", "Step1", "StepBack1", "RunToCursor1", "SlowRun1", "Instructions1",
    "FormInstructions", "RestoreQuestion", "OpenQuestion", "StatusOpen1", "Cycle1", "CycleView1"]) {
    c[id] = $(id);
  }

  let core = null;
  // The machine, step back, the marks, the runs and the pane's file state.
  let session = null;
  let busy = false; // a command is in progress; no other is taken meanwhile
  let filesRead = 0; // files opened or failed to open, for tests
  let slowRunTimer = null; // the slow run's timer, while the session has one
  let choosingFile = false; // while the open command's file chooser is up

  // ---- status line and memory view -------------------------------------

  function SetStatusText(text) { c.StatusBar1.textContent = text; }
  function StatusText() { return c.StatusBar1.textContent; }

  // From 0 to the last position that shows sixteen rows, once the core is in.
  const scroll = createScrollBar(c.ScrollBar1, ScrollBar1Change);

  function FillMemoryView() { c.Memo1.value = session.memoryViewText(); }

  function RefreshMemoryRow(address) {
    const first = session.viewPosition();
    if (address < first || address >= first + core.viewRows) return;
    // A row the user has deleted from the pane stays missing until the next fill.
    const rows = c.Memo1.value.split("\n");
    if (address - first >= rows.length) return;
    rows[address - first] = session.memoryRow(address);
    c.Memo1.value = rows.join("\n");
  }

  // The view shows the rows from the new position; the rows carry their
  // addresses, so no field is written.
  function ScrollBar1Change() {
    ShowView(session.scroll(scroll.position()));
    UpdateMarks();
  }

  // The texts the session's commands read: the fields and the status line.
  function Shown() {
    return { accumulator: c.Edit1.value, programCounter: c.Edit2.value, patch: c.Edit3.value,
      status: StatusText() };
  }

  // Draws what a command of the session returned; a text that is null
  // stays as the control shows it.
  function ShowView(view) {
    if (view.accumulator !== null) c.Edit1.value = view.accumulator;
    if (view.fillMemory) FillMemoryView();
    else for (const address of view.rows) RefreshMemoryRow(address);
    if (view.programCounter !== null) c.Edit2.value = view.programCounter;
    if (view.patch !== null) c.Edit3.value = view.patch;
    if (view.status !== null) SetStatusText(view.status);
    if (view.source !== null) c.Memo2.value = view.source;
    UpdateRunMenu();
    CycleMachineChanged();
  }

  // As ShowView, and after an assembly that failed, the cursor at the start
  // of the line the message names, on view.
  function ShowAssembly(view) {
    ShowView(view);
    if (view.errorLine === null) return;
    const start = lineStart(c.Memo2.value, view.errorLine);
    c.Memo2.focus();
    c.Memo2.setSelectionRange(start, start);
    sourceView.showLine(view.errorLine);
    UpdateRunMenu();
  }

  // ---- start-up ----------------------------------------------------------

  function FormCreate() { ShowView(session.create()); }

  function StartUp() {
    StopSlowRun();
    if (session) session.delete();
    session = new core.Session();
    scroll.setPosition(core.firstViewPosition, false);
    SetStatusText("");
    c.Memo2.value = core.sampleProgram();
    c.Memo2.scrollTop = 0;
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
    session.beginRun(Shown(), null, core.instructionLimit);
    await FinishRun();
  }

  // Runs the run begun in the session to its end, and shows it. The run
  // goes in tasks, between which the page draws and takes input: a first
  // one of 20 ms, within which most programs end, then tasks of 10 ms, so
  // that on a slow device, where the drawing between two tasks takes long
  // too, the page still answers within 50 ms.
  const kFirstRunTaskMilliseconds = 20;
  const kRunTaskMilliseconds = 10;
  async function FinishRun() {
    UpdateRunMenu();
    let milliseconds = kFirstRunTaskMilliseconds;
    while (!runSlices.runFor(milliseconds)) {
      milliseconds = kRunTaskMilliseconds;
      await nextTask();
    }
    ShowView(session.endRun(Shown()));
  }

  // A task is made of slices sized to take about a millisecond on this
  // device, so that it ends close to its time on a slow device as on a
  // fast one, and on one that has just become busier. The size is kept
  // from run to run; a clock coarser than a slice (as some browsers keep
  // theirs) reads a slice as quick, and the size then grows until it
  // reads it.
  const runSlices = (() => {
    const kSliceMilliseconds = 1;
    const kSmallest = 1 << 10;
    const kLargest = 1 << 26;
    let slice = 1 << 14;
    return {
      // True once the run has ended; false when the time was up first.
      runFor(milliseconds) {
        const deadline = performance.now() + milliseconds;
        for (;;) {
          const began = performance.now();
          if (session.continueRun(slice)) return true;
          const ended = performance.now();
          const took = ended - began;
          if (took < kSliceMilliseconds / 2) slice = Math.min(kLargest, slice * 2);
          else if (took > kSliceMilliseconds * 2) slice = Math.max(kSmallest, Math.floor(slice / 2));
          if (ended >= deadline) return false;
        }
      },
    };
  })();

  function Button2Click() { ShowView(session.step(Shown())); }

  // ---- assemble and patch ------------------------------------------------

  function Button4Click() { ShowAssembly(session.assemble(Shown(), c.Memo2.value)); }

  function Button6Click() { ShowView(session.patch(Shown())); }

  // ---- the run menu ------------------------------------------------------

  function StepBack1Click() { ShowView(session.stepBack(Shown())); }

  // The index of the source line that holds the cursor, which is its address.
  function CursorLine() {
    const before = c.Memo2.value.slice(0, c.Memo2.selectionStart);
    let line = 0;
    for (let k = before.indexOf("\n"); k >= 0; k = before.indexOf("\n", k + 1)) ++line;
    return line;
  }

  async function RunToCursor1Click() {
    const line = CursorLine();
    if (!core.canRunToLine(line)) return;
    session.beginRun(Shown(), line, core.instructionLimit);
    await FinishRun();
  }

  function SlowRunning() { return session !== null && session.slowRunning(); }

  // The whole slow run is one command to step back over.
  function SlowRun1Click() { ShowView(session.slowRun(Shown(), core.instructionLimit)); }

  // A dialog, a file chooser or another command pauses the slow run.
  function Paused() { return busy || choosingFile || document.querySelector("dialog:modal") !== null; }

  // One instruction of the slow run; the timer calls it, and so may tests.
  function SlowRunTick() {
    if (!SlowRunning() || Paused()) return;
    ShowView(session.slowRunTick(Shown()));
    UpdateMarks();
    // The next instruction's phases fill the time until the next tick.
    if (SlowRunning()) PlayCyclePhases(core.slowRunMilliseconds);
  }

  function StopSlowRun() {
    if (!SlowRunning()) return;
    ShowView(session.stopSlowRun(Shown()));
  }

  // The timer ticks while the session has a slow run.
  function FollowSlowRun() {
    if (SlowRunning() && slowRunTimer === null) {
      slowRunTimer = setInterval(SlowRunTick, core.slowRunMilliseconds);
    } else if (!SlowRunning() && slowRunTimer !== null) {
      clearInterval(slowRunTimer);
      slowRunTimer = null;
    }
  }

  function UpdateRunMenu() {
    if (!session) return;
    FollowSlowRun();
    c.StepBack1.disabled = !session.canStepBack();
    c.RunToCursor1.disabled = !core.canRunToLine(CursorLine());
    c.SlowRun1.setAttribute("aria-checked", String(SlowRunning()));
  }

  // The memory view marks the next instruction's row, the word it reads or
  // writes and the words the last command stored; the source pane the
  // lines of the first two, or the error line, while the text is the one
  // assembled. The pane follows the next instruction's line when it moves,
  // without moving the cursor, so that the user may scroll it elsewhere
  // between commands.
  let followedLine = null;
  function UpdateMarks() {
    if (!session) return;
    const marks = session.marks(c.Edit2.value, c.Memo2.value);
    const rows = [];
    if (marks.nextRow !== null) rows.push([marks.nextRow, "next"]);
    if (marks.operandRow !== null) rows.push([marks.operandRow, "operand"]);
    for (const row of marks.storedRows) rows.push([row, "stored"]);
    memoryView.setMarks(rows);
    const lines = [];
    if (marks.nextLine !== null) lines.push([marks.nextLine, "next"]);
    if (marks.operandLine !== null) lines.push([marks.operandLine, "operand"]);
    if (marks.errorLine !== null) lines.push([marks.errorLine, "error"]);
    sourceView.setMarks(lines);
    if (marks.nextLine !== null && marks.nextLine !== followedLine) sourceView.showLine(marks.nextLine);
    followedLine = marks.nextLine;
    // The marks are colours on screen; a screen reader reads them from the
    // panes' descriptions, which change only when the marks do.
    for (const [id, said] of [["Memo1_Marks", marks.memoryDescription], ["Memo2_Marks", marks.sourceDescription]]) {
      const element = $(id);
      if (element.textContent !== said) element.textContent = said;
    }
  }

  // ---- tooltips ----------------------------------------------------------

  // The accumulator's cell in signed decimal, the address the program
  // counter field reads as, and each memory row's word in signed decimal
  // and decoded; worked out as the pointer comes over them.
  function MemoryRowAt(event) {
    const style = getComputedStyle(c.Memo1);
    // The pointer's offset in screen pixels, scaled back to the layout's.
    const y = (event.clientY - c.Memo1.getBoundingClientRect().top) / pageScale - c.Memo1.clientTop
      - parseFloat(style.paddingTop) + c.Memo1.scrollTop;
    return Math.floor(y / parseFloat(style.lineHeight));
  }
  function BindToolTips() {
    c.Edit1.addEventListener("pointerenter", () => { c.Edit1.title = session ? session.accumulatorTip() : ""; });
    c.Edit2.addEventListener("pointerenter", () => { c.Edit2.title = core ? core.programCounterTip(c.Edit2.value) : ""; });
    c.Memo1.addEventListener("pointermove", (event) => {
      if (!session) return;
      const row = MemoryRowAt(event);
      const tip = row >= 0 && row < core.viewRows ? session.memoryWordTip(session.viewPosition() + row) : "";
      if (c.Memo1.title !== tip) c.Memo1.title = tip;
    });
  }
  BindToolTips();

  let guideFilled = false;
  function Instructions1Click() {
    if (!guideFilled) {
      FillInstructionList($("FormInstructions_Text"), core.instructionGuide(),
        core.instructionListHeadings());
      guideFilled = true;
    }
    ShowBeside(c.FormInstructions, $("FormInstructions_OkButton"));
  }

  // Places a panel beside the main window where the screen has room on its
  // right, else below it (no wider than `widthForHeight` of the room there
  // allows), else where its style sheet puts it, over the window.
  function PlaceBesideForm(panel, widest, widthForHeight) {
    const form = c.Form1.getBoundingClientRect();
    const kGap = 8;
    const right = window.innerWidth - form.right - 2 * kGap;
    const below = window.innerHeight - form.bottom - 2 * kGap;
    const style = panel.style;
    style.left = style.top = style.right = style.bottom = style.width = "";
    if (right >= 400) {
      style.left = `${form.right + kGap}px`;
      style.top = `${form.top}px`;
      style.right = "auto";
      style.width = `${Math.min(widest, right)}px`;
    } else if (widthForHeight && below >= 260) {
      style.left = `${form.left}px`;
      style.top = `${form.bottom + kGap}px`;
      style.right = style.bottom = "auto";
      style.width = `${Math.min(widest, window.innerWidth - form.left - 2 * kGap, widthForHeight(below))}px`;
    }
  }

  // Shows a dialog that is not modal, or brings it forward with the focus
  // on `focus`; the close box, its OK button and Escape close it, and the
  // focus goes back to where it was.
  function ShowBeside(dialog, focus) {
    if (!dialog.open) {
      PlaceBesideForm(dialog, 640);
      const back = FocusToReturnTo();
      dialog.querySelector(".closebox").onclick = () => dialog.close();
      dialog.addEventListener("close", () => ReturnFocus(back), { once: true });
      dialog.show();
    }
    focus.focus();
  }
  c.FormInstructions.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && !c.FormInstructions.matches(":modal")) c.FormInstructions.close();
  });

  // The instruction list's page, from the core's texts.
  function FillInstructionList(box, guide, headings) {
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

  // ---- files -------------------------------------------------------------

  function IsSourceChanged() { return session.needsSaveQuestion(c.Memo2.value); }

  async function N4Click() {
    if (!(await MayDiscardSource())) return;
    ShowView(session.newProgram(Shown()));
    DropKeptSource();
  }

  // The file chooser answers later, by its change event, or never when it
  // is cancelled; the open itself is then a command of its own.
  async function Open1Click() {
    if (!(await MayDiscardSource())) return;
    c.OpenDialog1.value = "";
    // The chooser pauses a slow run until it answers; without the user's
    // activation the browser shows none, and nothing would end the pause.
    choosingFile = navigator.userActivation ? navigator.userActivation.isActive : false;
    if (navigator.userActivation && !choosingFile) {
      // The save question's save took so long that the click no longer
      // counts: the status line offers a button whose own click does.
      c.StatusOpen1.hidden = false;
      c.StatusOpen1.focus();
      return;
    }
    c.OpenDialog1.click();
  }

  function StatusOpen1Click() {
    c.StatusOpen1.hidden = true;
    c.OpenDialog1.value = "";
    choosingFile = true;
    c.OpenDialog1.click();
  }

  // A file that may not be a program (a large one, or one holding NUL
  // bytes) goes into the pane only when the user says so: its text could
  // take the page a long while to lay out.
  async function MayOpenUnlikelyProgram(file, bytes) {
    const question = core.unlikelyProgramQuestion(file.name, file.size, bytes);
    if (question === null) return true;
    $("OpenQuestion_Text").textContent = question;
    return (await showModal(c.OpenQuestion, "cancel")) === "open";
  }

  // The largest file the source pane lays out in seconds: it takes about
  // two seconds a megabyte of short lines on a busy machine, and a file of
  // the core's limit took minutes and then ended the tab.
  const kPaneFileBytes = 4 * 1024 * 1024;

  async function openFile(file) {
    // A file over the core's limit, or over what the pane can lay out, is
    // refused before the browser reads it.
    if (file.size > core.maxFileBytes || file.size > kPaneFileBytes) {
      ++filesRead;
      const paneLimit = `このページでは ${kPaneFileBytes / (1024 * 1024)} MB を超えるファイルは開けません`;
      await ShowErrorDisplay(file.size > core.maxFileBytes ? core.fileTooLargeMessage(file.name)
        : core.openFailureMessage(file.name, paneLimit));
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      ++filesRead;
      await ShowErrorDisplay(core.openFailureMessage(file.name, error.message));
      return;
    }
    const wanted = await MayOpenUnlikelyProgram(file, bytes);
    ++filesRead;
    if (!wanted) return;
    ShowView(session.open(Shown(), bytes, file.name));
    c.Memo2.setSelectionRange(0, 0);
    c.Memo2.scrollTop = 0;
    DropKeptSource();
    c.Memo2.focus();
  }

  // True when the text was saved, false when the user cancelled or it failed.
  async function Save1Click() {
    const bytes = session.saveBytes(c.Memo2.value);
    const name = session.saveName() || kSavedNameWhenNone;
    if (typeof window.showSaveFilePicker === "function") {
      let handle;
      try {
        handle = await window.showSaveFilePicker({ suggestedName: name });
      } catch (error) {
        if (error.name === "AbortError") return false;
        await ShowErrorDisplay(core.saveFailureMessage(name, error.message));
        return false;
      }
      try {
        const writable = await handle.createWritable();
        await writable.write(bytes);
        await writable.close();
      } catch (error) {
        await ShowErrorDisplay(core.saveFailureMessage(handle.name, error.message));
        return false;
      }
      ShowView(session.saved(Shown(), handle.name));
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
      ShowView(session.saved(Shown(), name));
    }
    DropKeptSource();
    return true;
  }

  // ---- kept between visits -----------------------------------------------

  // A changed source pane is kept in the browser's local storage, with the
  // name last used and the encoding its save keeps, so that a tab closed or
  // lost before saving can give it back at the next visit, as the window's
  // recovery file does. Each tab keeps its own text, under a key named for
  // the tab, and while its page is open it holds a lock of that name (where
  // the browser has Web Locks), so that another tab tells a text still being
  // edited from one whose tab has gone. Written at most once a second while
  // the pane changes; a save, a discard, an open or a new text clears the
  // tab's own text, never another's.
  const kKeptSourcePrefix = "pelmora.keptSource.";
  const kEarlierKeptSourceKey = "pelmora.keptSource"; // the one text of earlier versions
  const kTabIdKey = "pelmora.tabId"; // in the tab's session storage
  const kKeepMilliseconds = 1000;
  const kKeptTooLargeMessage = "ソースプログラムが大きすぎるため、ブラウザーに残しておけません";
  const kKeptStorageFullMessage = "ブラウザーの保存領域がいっぱいのため、ソースプログラムを残しておけません";
  let keepTimer = null;
  let keptAt = -Infinity;
  let keepRefused = false; // the status line has said why the text is not kept
  let keepingPaused = false; // the tab's own text from before, left unanswered, stays for the next visit
  let tabKey = null; // the tab's own key, once it has its id

  // Null where the browser gives the page no local storage (a setting, or
  // a page opened from disk in some browsers): nothing is kept there.
  function KeptStorage() {
    try {
      return window.localStorage;
    } catch {
      return null;
    }
  }

  function ScheduleKeep() {
    if (keepTimer !== null || keepingPaused) return;
    keepTimer = setTimeout(KeepSource, Math.max(0, keptAt + kKeepMilliseconds - performance.now()));
  }

  function KeepSource() {
    clearTimeout(keepTimer);
    keepTimer = null;
    const storage = KeptStorage();
    if (!storage || !session || keepingPaused || tabKey === null) return;
    keptAt = performance.now();
    if (!IsSourceChanged()) {
      DropKeptSource();
      return;
    }
    const kept = JSON.stringify({
      text: c.Memo2.value,
      name: session.saveName() || null,
      encoding: session.readAs(),
      keptAt: Date.now(),
    });
    try {
      storage.setItem(tabKey, kept);
      keepRefused = false;
    } catch {
      // A full storage keeps the tab's older text, which is all there is to
      // give back; a text too large for the storage's room would make an
      // older one wrong.
      const full = IsStorageFull(storage, kept.length);
      if (!full) storage.removeItem(tabKey);
      if (!keepRefused) SetStatusText(full ? kKeptStorageFullMessage : kKeptTooLargeMessage);
      keepRefused = true;
    }
  }

  // After a write of `size` characters failed: whether the storage is full,
  // as it is when it takes not even an empty entry, or when what the page's
  // origin keeps there besides the tab's own text takes at least as much
  // room as the text would; else the text is too large.
  function IsStorageFull(storage, size) {
    const probe = "pelmora.probe";
    try {
      storage.setItem(probe, "");
      storage.removeItem(probe);
    } catch {
      return true;
    }
    let others = 0;
    for (const key of StorageKeys(storage)) {
      if (key !== tabKey) others += key.length + (storage.getItem(key) || "").length;
    }
    return others >= size;
  }

  function StorageKeys(storage) {
    const keys = [];
    for (let k = 0; k < storage.length; ++k) keys.push(storage.key(k));
    return keys;
  }

  function DropKeptSource() {
    clearTimeout(keepTimer);
    keepTimer = null;
    if (!keepingPaused && tabKey !== null) KeptStorage()?.removeItem(tabKey);
  }

  function ParseKept(stored) {
    try {
      const kept = JSON.parse(stored);
      if (kept && typeof kept.text === "string") return kept;
    } catch {
      // Not a text this page wrote.
    }
    return null;
  }

  // The tab's lock, held for as long as its page is open: false when an
  // open page holds it already (a tab duplicated with its session storage)
  // after `patience` milliseconds, in which the tab's own page before a
  // reload lets it go. Without Web Locks every id is the tab's.
  function TabLockName(id) { return `pelmora.tab.${id}`; }
  function HoldTabLock(id, patience) {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      const waited = new AbortController();
      const timer = setTimeout(() => waited.abort(), patience);
      navigator.locks.request(TabLockName(id), { signal: waited.signal }, () => {
        clearTimeout(timer);
        resolve(true);
        return new Promise(() => {});
      }).catch((error) => resolve(error.name === "AbortError" ? false : true));
    });
  }

  // The tab's id: the one its session storage keeps through a reload and a
  // restore after a crash, unless another open page holds it, else a new one.
  async function TakeTabId() {
    let id = null;
    try {
      id = window.sessionStorage.getItem(kTabIdKey);
    } catch {
      // No session storage: a new id at every load.
    }
    if (!id || !(await HoldTabLock(id, 1000))) {
      id = Array.from(crypto.getRandomValues(new Uint8Array(8)), (b) => b.toString(16).padStart(2, "0")).join("");
      await HoldTabLock(id, 1000);
    }
    try {
      window.sessionStorage.setItem(kTabIdKey, id);
    } catch {
      // Not kept: the tab's text is offered as a gone tab's after a reload.
    }
    return id;
  }

  // The kept texts that no open page edits, the newest first: the tab's own
  // from before its reload or crash, those of tabs that have gone, and the
  // one text of earlier versions. Without Web Locks another tab's text
  // counts as gone; a tab whose text another drops writes it back.
  async function UnclaimedKeptSources(storage) {
    let held = new Set();
    try {
      if (navigator.locks) held = new Set((await navigator.locks.query()).held.map((lock) => lock.name));
    } catch {
      // Locks not allowed here: as without them.
    }
    const found = [];
    for (const key of StorageKeys(storage)) {
      const own = key === tabKey;
      if (!own && key !== kEarlierKeptSourceKey
        && !(key.startsWith(kKeptSourcePrefix) && !held.has(TabLockName(key.slice(kKeptSourcePrefix.length))))) {
        continue;
      }
      const kept = ParseKept(storage.getItem(key));
      if (kept) found.push({ key, kept });
      else storage.removeItem(key);
    }
    return found.sort((a, b) => (b.kept.keptAt || 0) - (a.kept.keptAt || 0));
  }

  // At the start: the tab takes its id, and is offered the newest text that
  // no open page edits, if the user wants it; the others stay for the next
  // visits.
  async function OfferKeptSource() {
    const storage = KeptStorage();
    if (!storage) return;
    tabKey = kKeptSourcePrefix + (await TakeTabId());
    const [offered] = await UnclaimedKeptSources(storage);
    if (offered) await OfferKept(storage, offered);
    if (IsSourceChanged()) ScheduleKeep();
  }

  async function OfferKept(storage, { key, kept }) {
    const answer = await showModal(c.RestoreQuestion, "closed");
    if (answer === "closed") {
      // The tab's own text would be written over by its next one.
      if (key === tabKey) keepingPaused = true;
      return;
    }
    if (answer === "discard") {
      storage.removeItem(key);
      return;
    }
    const name = typeof kept.name === "string" ? kept.name : "";
    const encoding = Number.isInteger(kept.encoding) ? kept.encoding : 0;
    ShowView(session.restore(kept.text, encoding, name));
    c.Memo2.setSelectionRange(0, 0);
    c.Memo2.scrollTop = 0;
    c.Memo2.focus();
    // Another tab's text becomes this tab's, and goes from there once it is
    // kept here.
    if (key === tabKey) return;
    KeepSource();
    if (storage.getItem(tabKey) !== null) storage.removeItem(key);
  }

  // As in the window, only an answer closes the question, not Escape.
  c.RestoreQuestion.addEventListener("cancel", (event) => event.preventDefault());
  c.Memo2.addEventListener("input", ScheduleKeep);
  // The last second's changes are kept before the tab goes.
  window.addEventListener("pagehide", () => {
    if (keepTimer !== null) KeepSource();
  });
  // A tab that could not tell this one is open may drop its text, or a
  // clearing of the site's storage: it is written back at once.
  window.addEventListener("storage", (event) => {
    if (tabKey === null || event.storageArea !== KeptStorage() || event.newValue !== null) return;
    if (event.key !== null && event.key !== tabKey) return;
    if (session && !keepingPaused && IsSourceChanged()) KeepSource();
  });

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
    if (answer === "discard") DropKeptSource();
    return answer === "discard";
  }

  // ---- texts -------------------------------------------------------------

  // Every element's caption, accessible name and keys, from the core's table
  // by element id. A caption replaces the element's text and its keys' note;
  // other children, like the OK button's glyph, stay.
  function ShowControlTexts(list) {
    for (const texts of list) {
      const element = $(texts.id);
      if (!element) throw new Error(`${texts.id} がありません`);
      for (const node of [...element.childNodes]) {
        if (node.nodeType === Node.TEXT_NODE || node.localName === "kbd") node.remove();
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

  // ---- the 課題 view -----------------------------------------------------

  // The assignment open in the 課題 panel, its last results and the case
  // row chosen in them.
  let assignment = null;
  let grades = null;
  let chosenCase = -1;
  let assignmentsRead = 0; // assignment files opened or failed to open, for tests
  const assignmentPanel = $("AssignmentWindow1");
  const assignmentChooser = $("OpenAssignmentDialog1");
  const caseRows = $("AssignmentWindow1_Cases1").tBodies[0];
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
      await ShowErrorDisplay(core.openFailureMessage(file.name, error.message));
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
    $("AssignmentWindow1_Title1").textContent = assignment.title();
    ShowDescription($("AssignmentWindow1_Description1"), assignment.description());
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
    $("AssignmentWindow1_Error1").textContent = error === "" ? ""
      : `アセンブルエラー: ${error}` + (grades.lineText === null ? "" : `\n${grades.lineText}`);
    UpdateLoadCaseButton();
  }

  // Every case on a copy assembled from the source pane's text; the page's
  // machine, fields and step back stay as they are.
  function Check1Click() {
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
    $("AssignmentWindow1_LoadButton1").disabled = !result || result.pass || grades.status !== "";
  }

  // Assembles as アセンブル does, then sets the case's words and its start
  // as one command that step back takes back.
  function LoadButton1Click() {
    if (!assignment || chosenCase < 0) return;
    ShowAssembly(session.loadCase(Shown(), c.Memo2.value, assignment, chosenCase));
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

  // A panel moves by its caption, and stays within the page's view.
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

  // A path in the page's address, as `?assignment=exercises/sum.toml`: only
  // a relative path to a file under the page's folder is taken. An encoded
  // slash, backslash or dot is refused anywhere: a static server decodes it
  // once more, to a path that may leave the site.
  function SitePathUrl(text) {
    if (text === "" || /^[a-z][a-z0-9+.-]*:/i.test(text) || text.startsWith("/") || text.includes("\\")
      || text.split("/").includes("..") || /%(2f|5c|2e)/i.test(text)) return null;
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
    // The name as the address spells it where it is no valid escape ("%zz").
    const encodedName = url.pathname.slice(url.pathname.lastIndexOf("/") + 1);
    let name = encodedName;
    try {
      name = decodeURIComponent(encodedName);
    } catch {
      // Kept as spelled.
    }
    let bytes;
    try {
      // Revalidated with the server, which may send only Last-Modified: a
      // teacher's edit shows at the next load.
      const response = await fetch(url, { credentials: "same-origin", redirect: "error", cache: "no-cache" });
      if (!response.ok) throw new Error(`HTTP ${response.status} ${response.statusText}`.trim());
      bytes = new Uint8Array(await response.arrayBuffer());
    } catch (error) {
      ++assignmentsRead;
      await ShowErrorDisplay(core.openFailureMessage(name, error.message));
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
    bind("AssignmentCheckMenu1", Check1Click);
    bind("AssignmentWindow1_CheckButton1", Check1Click);
    bind("AssignmentWindow1_LoadButton1", LoadButton1Click);
    $("AssignmentWindow1_CloseBox").addEventListener("click", () => { assignmentPanel.hidden = true; });
    $("AssignmentWindow1_Error1").addEventListener("click", ShowCheckedErrorLine);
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
      if (!assignment || c.Form1.hidden || document.querySelector("dialog:modal") !== null) return;
      command(Check1Click);
    });
  }
  BindAssignmentView();

  // ---- the 命令サイクル view ----------------------------------------------

  // The next instruction's phases, drawn in SVG from the core's picture of
  // each. The view never changes the machine itself: the end of the last
  // phase is the step command, so the step and its step-back entry are
  // exactly those of ステップ.
  const cyclePanel = c.CycleView1;
  const cycleCanvas = $("CycleView1_Canvas1");
  const cycleDrawing = $("CycleView1_Drawing");
  let cyclePhase = 0;
  let cycleStale = true; // changed while hidden: drawn again when shown
  let cycleDraws = 0; // pictures drawn, for the tests that count redraws
  let cyclePlayTimer = null;
  const kSvg = "http://www.w3.org/2000/svg";

  function svg(tag, attributes, parent) {
    const e = document.createElementNS(kSvg, tag);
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
  let layout = null;
  const cycleParts = {};
  const cycleLinks = { addressBus: [], dataBus: [] };
  let cycleStrip = null;
  function BuildCycleDrawing(cycleLayout) {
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
  let cyclePicture = null;
  let cycleFrame = 0;
  // The phases of the instruction the view shows.
  const PhaseCount = () => (cyclePicture ? cyclePicture.count : 0);
  function DrawCycle() {
    cycleStale = false;
    ++cycleDraws;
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
  function CycleMachineChanged() {
    StopCyclePlay();
    cyclePhase = 0;
    if (cyclePanel.hidden) cycleStale = true;
    else DrawCycle();
  }

  // Plays the next instruction's phases over `milliseconds`, as a slow run
  // shows them between two of its instructions.
  function PlayCyclePhases(milliseconds) {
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
  let cycleFocusBack = null;
  function Cycle1Click() {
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
  function PhaseButton1Click() {
    StopCyclePlay();
    if (cyclePhase + 1 < PhaseCount()) {
      ++cyclePhase;
      DrawCycle();
      return;
    }
    Button2Click();
  }

  function BindCycleView() {
    // Closed with the focus in it, the focus goes back to where it was.
    const closeView = () => {
      StopCyclePlay();
      const hadFocus = cyclePanel.contains(document.activeElement);
      cyclePanel.hidden = true;
      if (hadFocus) ReturnFocus(cycleFocusBack);
    };
    $("CycleView1_CloseBox").addEventListener("click", closeView);
    $("CycleView1_Bar").addEventListener("pointerdown", DragPanel);
    // Space moves one phase wherever the focus is in the view, but on its buttons, which Space presses.
    cyclePanel.addEventListener("keydown", (event) => {
      if (event.key === "Escape") closeView();
      if (event.key !== " " || event.target.localName === "button" || event.ctrlKey || event.altKey
        || event.metaKey) return;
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
    if (!session || c.Form1.hidden || reloading || !IsSourceChanged()) return;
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
    const roomY = window.innerHeight - parseFloat(body.paddingTop) - parseFloat(body.paddingBottom)
      - $("Notice1").offsetHeight;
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
  // A panel placed beside the window follows it; one the user moved stays.
  window.addEventListener("resize", () => {
    if (!cyclePanel.hidden && !cyclePanel.dataset.moved) PlaceCyclePanel();
  });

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
  // The run menu's keys, as its items list them: [{key, alt, shift, ctrl,
  // meta, id}]. A key with Alt is matched by the key's code, since
  // Option+Shift and a letter types a character on an iPad or a Mac.
  let shortcuts = [];
  function RunMenuShortcuts() {
    const found = [];
    for (const item of c.Run1.nextElementSibling.querySelectorAll("[aria-keyshortcuts]")) {
      for (const combination of item.getAttribute("aria-keyshortcuts").split(" ")) {
        const parts = combination.split("+");
        const key = parts.pop();
        const alt = parts.includes("Alt");
        found.push({ key: alt && key.length === 1 ? `Key${key}` : key, alt, shift: parts.includes("Shift"),
          ctrl: parts.includes("Control"), meta: parts.includes("Meta"), id: item.id });
      }
    }
    return found;
  }
  function ShortcutItem(event) {
    return shortcuts.find((s) => (s.alt ? event.code : event.key) === s.key && event.altKey === s.alt
      && event.shiftKey === s.shift && event.ctrlKey === s.ctrl && event.metaKey === s.meta)?.id;
  }

  document.addEventListener("keydown", (event) => {
    const modal = document.querySelector("dialog:modal") !== null;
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

  // data-busy says at once whether a command is going on. The progress
  // cursor shows once a command has lasted a tenth of a second: one that
  // ends before, as most do, never restyles the page, which the cursor's
  // rule over every element would cost it.
  const kBusyCursorMilliseconds = 100;
  let busyCursorTimer = null;
  function setBusy(on) {
    busy = on;
    document.body.dataset.busy = String(on);
    clearTimeout(busyCursorTimer);
    busyCursorTimer = null;
    if (on) {
      busyCursorTimer = setTimeout(() => document.body.classList.add("busy"), kBusyCursorMilliseconds);
    } else if (document.body.classList.contains("busy")) {
      document.body.classList.remove("busy");
    }
  }

  // Each command runs to its end before another is taken, as in the window;
  // one chosen meanwhile is dropped.
  async function command(handler) {
    if (busy || !session) return;
    closeMenus();
    c.StatusOpen1.hidden = true;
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
    RunToCursor1Click, SlowRun1Click, SlowRunTick, Instructions1Click, Cycle1Click, PhaseButton1Click,
  };
  const bindings = [
    ["Button1", Button1Click], ["Button2", Button2Click], ["Button3", Button3Click],
    ["Button4", Button4Click], ["Button6", Button6Click], ["N4", N4Click], ["Open1", Open1Click],
    ["Save1", Save1Click], ["N2", N2Click], ["N1", N1Click], ["Assemble1", Button4Click],
    ["Start1", Button1Click], ["Step1", Button2Click], ["StepBack1", StepBack1Click],
    ["RunToCursor1", RunToCursor1Click], ["SlowRun1", SlowRun1Click],
    ["Instructions1", Instructions1Click], ["StatusOpen1", StatusOpen1Click], ["Cycle1", Cycle1Click],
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
  c.Edit2.addEventListener("input", () => UpdateMarks());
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
    // With `speeding`, the repeat moves further the longer it is held.
    function holdStep(delta, speeding = false) {
      setPosition(value + delta);
      stopRepeat();
      const began = performance.now();
      const again = (delay) => {
        repeat = setTimeout(() => {
          setPosition(value + delta * (speeding ? heldRows(performance.now() - began) : 1));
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
      // A finger held on an arrow speeds up, so that crossing memory takes
      // seconds, not minutes; the mouse repeats at the window's pace.
      const speeding = event.pointerType !== "mouse";
      if (target.classList.contains("up")) holdStep(-1, speeding);
      else if (target.classList.contains("down")) holdStep(1, speeding);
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

  // The rows a held arrow's repeat moves on a touch screen after `held`
  // milliseconds: one for the first second, then twice as many each second,
  // up to 64.
  function heldRows(held) {
    return Math.min(64, 2 ** Math.max(0, Math.floor(held / 1000)));
  }

  // A swipe over the memory view scrolls it, a row for each row's height
  // the finger moved, as a list on a touch screen does; a tap still puts
  // the cursor in it.
  function BindMemorySwipe(pane, bar) {
    let swipe = null;
    pane.addEventListener("pointerdown", (event) => {
      if (event.pointerType !== "touch" || busy) return;
      swipe = { id: event.pointerId, y: event.clientY, from: bar.position() };
    });
    pane.addEventListener("pointermove", (event) => {
      if (!swipe || event.pointerId !== swipe.id || busy) return;
      const rowHeight = parseFloat(getComputedStyle(pane).lineHeight) * pageScale;
      bar.setPosition(swipe.from + Math.trunc((swipe.y - event.clientY) / rowHeight));
    });
    for (const type of ["pointerup", "pointercancel"]) {
      pane.addEventListener(type, () => { swipe = null; });
    }
  }
  BindMemorySwipe(c.Memo1, scroll);

  // ---- the marks' backdrops ----------------------------------------------

  function lineStart(text, line) {
    let start = 0;
    for (let k = 0; k < line && start >= 0; ++k) start = text.indexOf("\n", start) + 1;
    return Math.max(start, 0);
  }

  // A backdrop under a text area that draws, behind the lines on view, a
  // line for each as tall as the area lays it out, so that a line can carry
  // a background; with `gutter`, each program line shows its address at the
  // left, and the area's text narrows. Only the lines on view are drawn, and
  // after an edit only the changed lines are measured, so that typing in a
  // long program stays quick.
  function createLineView(pane, { gutter = false } = {}) {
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

  // ---- the notice line --------------------------------------------------

  // A line of its own above the window, so that the status line stays as
  // the commands leave it: a new version of the site installed in the
  // background, with the button that loads it, or, where the browser keeps
  // nothing for offline use, why. Nothing reloads by itself.
  const kInsecureNoteClosedKey = "pelmora.insecureNoteClosed";
  let reloading = false; // the reload asked its question; the tab may go without another

  // Shown once the core has given the page its texts.
  function ShowNotice(id) {
    ready.then((loaded) => {
      if (!loaded) return;
      $(id).hidden = false;
      FitToViewport();
    });
  }

  // As 終了, the reload asks first whether a changed program is to be saved.
  async function Notice1ReloadClick() {
    if (!c.Form1.hidden && !(await MayDiscardSource())) return;
    reloading = true;
    location.reload();
  }

  // Said at every load until it is closed once on this site.
  function ShowInsecureNote() {
    try {
      if (window.localStorage.getItem(kInsecureNoteClosedKey)) return;
    } catch {
      // No local storage: said at every load.
    }
    ShowNotice("Notice1_Insecure");
  }
  function CloseInsecureNote() {
    $("Notice1_Insecure").hidden = true;
    FitToViewport();
    try {
      window.localStorage.setItem(kInsecureNoteClosedKey, "1");
    } catch {
      // Not kept: said again at the next load.
    }
  }

  $("Notice1_Reload").addEventListener("click", () => {
    if (session) command(Notice1ReloadClick);
    else location.reload();
  });
  $("Notice1_CloseBox").addEventListener("click", CloseInsecureNote);

  // Offline and installable where the browser trusts the page's origin
  // (https, or http on the local machine): a service worker keeps the site's
  // files (pelmora-sw.js). Opened from disk, the page goes without one; over
  // http from another host it says why it has none.
  function RegisterServiceWorker() {
    if (!/^https?:$/.test(location.protocol)) return;
    if (!window.isSecureContext) {
      ShowInsecureNote();
      return;
    }
    if (!("serviceWorker" in navigator)) return;
    // A page that a worker served is of that worker's version; a new worker
    // that takes over has the next version in its cache, which the next
    // load shows. A first worker takes over a page that came from the
    // network, which is new already.
    const servedByWorker = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (servedByWorker) ShowNotice("Notice1_Update");
    });
    navigator.serviceWorker.register("pelmora-sw.js").catch((error) => {
      console.warn("Pelmora: the page cannot be kept for offline use:", error);
    });
  }

  const ready = LoadCore().then((module) => {
    core = module;
    scroll.setRange(core.firstViewPosition, core.lastViewPosition);
    ShowControlTexts(core.controlTexts());
    BuildCycleDrawing(core.cycleLayout());
    const headings = core.caseColumnHeadings();
    $("AssignmentWindow1_Cases1").tHead.querySelectorAll("th").forEach((th, k) => { th.textContent = headings[k]; });
    shortcuts = RunMenuShortcuts();
    StartUp();
    document.body.dataset.ready = "true";
    command(OfferKeptSource).then(OpenAssignmentFromAddress);
    return true;
  }).catch((error) => {
    ShowLoadFailure(error);
    return false;
  });
  RegisterServiceWorker();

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
    historySize: () => session.historySize(),
    statusText: StatusText,
    isModified: () => IsSourceChanged(),
    filesRead: () => filesRead,
    machine: () => session,
    core: () => core,
    assignmentsRead: () => assignmentsRead,
    cycleDraws: () => cycleDraws,
    cyclePhase: () => ({ index: cyclePhase, count: PhaseCount(), playing: cyclePlayTimer !== null }),
  });
})();
