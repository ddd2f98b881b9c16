// The page: the window's controls and commands on the core built as
// WebAssembly (pelmora-core.js). Every rule of the machine, the assembler,
// the number formats and the file format is the core's; the page only
// moves texts between the controls and the core, as the window does.
// esbuild bundles this module and those it imports into the one script the
// site ships (pelmora.js).
import { $, c } from "./controls.js";
import { aroundCommands, bindCommand, command } from "./commands.js";
import { AnnounceCommand, CommandBegins } from "./announce.js";
import { core, loadCore, newSession, session } from "./core.js";
import { BindAssignmentView, OpenAssignmentFromAddress, ReopenAssignment } from "./assignment.js";
import { BindCycleView, BuildCycleDrawing, Cycle1Click, CycleState, PhaseButton1Click } from "./cycle.js";
import { BindDialogs, N1Click } from "./dialogs.js";
import { BindFiles, IsSourceChanged, MayDiscardSource, N4Click, Open1Click, Save1Click, StatusOpen1Click }
  from "./files.js";
import { FitToViewport } from "./fit.js";
import { BindInstructionList, Instructions1Click } from "./instructions.js";
import { BindKept, OfferKeptSource } from "./kept.js";
import { openClassFile, openedFromClass, receiveClassFile } from "./class-link.js";
import { BindToolTips, UpdateMarks } from "./marks.js";
import { BindMenus, closeMenus, ReadRunMenuShortcuts } from "./menus.js";
import { BindNotices, isReloading, RegisterServiceWorker, ShowNoticesWhen } from "./notice.js";
import { BindPanelsToFront } from "./panels.js";
import {
  Button1Click, Button2Click, Button4Click, Button6Click, RunToCursor1Click, SlowRun1Click, SlowRunning,
  SlowRunTick, StepBack1Click, StopSlowRun, UpdateRunMenu,
} from "./run.js";
import { testCounts } from "./test-counts.js";
import { ShowControlTexts } from "./texts.js";
import { BindTouchTips } from "./touch-tips.js";
import { ScrollBar1Change, scroll, SetStatusText, ShowView, sourceView, memoryView, StatusText } from "./view.js";

// ---- start-up --------------------------------------------------------------

function FormCreate() { ShowView(session.create()); }

function StartUp() {
  StopSlowRun();
  newSession();
  scroll.setPosition(core.firstViewPosition, false);
  SetStatusText("");
  c.Memo2.value = core.sampleProgram();
  c.Memo2.scrollTop = 0;
  FormCreate();
  ReopenAssignment();
  c.Ended.hidden = true;
  c.Form1.hidden = false;
  FitToViewport();
  UpdateMarks();
  UpdateRunMenu();
}

// ---- exit ------------------------------------------------------------------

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

// ---- the controls' events --------------------------------------------------

const handlers = {
  FormCreate, ScrollBar1Change, Button6Click, Button1Click, Button2Click, Button3Click,
  Button4Click, N2Click, N1Click, N4Click, Open1Click, Save1Click, StepBack1Click,
  RunToCursor1Click, SlowRun1Click, SlowRunTick, Instructions1Click, Cycle1Click, PhaseButton1Click,
};

function BindControls() {
  aroundCommands({
    canTake: () => session !== null,
    before: () => {
      CommandBegins();
      closeMenus();
      c.StatusOpen1.hidden = true;
    },
    after: () => {
      UpdateMarks();
      AnnounceCommand();
    },
  });
  /** @type {[HTMLElement, () => unknown][]} */
  const bindings = [
    [c.Button1, Button1Click], [c.Button2, Button2Click], [c.Button3, Button3Click],
    [c.Button4, Button4Click], [c.Button6, Button6Click], [c.N4, N4Click], [c.Open1, Open1Click],
    [c.Save1, Save1Click], [c.N2, N2Click], [c.N1, N1Click], [c.Assemble1, Button4Click],
    [c.Start1, Button1Click], [c.Step1, Button2Click], [c.StepBack1, StepBack1Click],
    [c.RunToCursor1, RunToCursor1Click], [c.SlowRun1, SlowRun1Click],
    [c.Instructions1, Instructions1Click], [c.StatusOpen1, StatusOpen1Click], [c.Cycle1, Cycle1Click],
  ];
  for (const [element, handler] of bindings) bindCommand(element, handler);
  // The user guide is a page of the site; it opens in a tab of its own, so
  // that the program and its unsaved text stay as they are.
  c.Guide1.addEventListener("click", () => {
    closeMenus();
    window.open("guide-ja.html", "_blank", "noopener");
  });
  // The class page, for teachers, in a tab of its own.
  c.ClassGrading1.addEventListener("click", () => {
    closeMenus();
    window.open("class.html", "_blank", "noopener");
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
  scroll.swipeOver(c.Memo1);
  c.Edit2.addEventListener("input", () => UpdateMarks());
  c.Memo1.addEventListener("input", () => UpdateMarks());
  c.Memo2.addEventListener("input", () => {
    UpdateMarks();
    UpdateRunMenu();
  });
  for (const type of ["keyup", "pointerup", "select"]) {
    c.Memo2.addEventListener(type, () => UpdateRunMenu());
  }
  c.Restart.addEventListener("click", () => StartUp());
  window.addEventListener("beforeunload", (event) => {
    if (!session || c.Form1.hidden || isReloading() || !IsSourceChanged()) return;
    event.preventDefault();
    event.returnValue = "";
  });
  window.addEventListener("resize", FitToViewport);
}

// ---- loading ---------------------------------------------------------------

/** @param {unknown} error */
function ShowLoadFailure(error) {
  // Without emscripten's advice to its developers, which says nothing to a user.
  const reason = ((error && /** @type {Error} */ (error).message) || String(error))
    .replace(/\s*Build with -s ASSERTIONS=1 for more info\.$/, "");
  $("LoadFailure_Reason").textContent = reason;
  $("LoadFailure").hidden = false;
  c.Form1.hidden = true;
}

// The captions come first from the texts the build wrote from the core's
// table (pelmora-texts.js), so that the window is painted before the core
// has loaded, then from the core itself.
const early = window.pelmoraTexts;
if (early) ShowControlTexts(early.controls);

BindToolTips();
BindInstructionList();
BindDialogs();
BindKept();
BindFiles();
BindAssignmentView();
BindControls();
BindCycleView();
BindPanelsToFront();
BindTouchTips();
BindMenus();
BindNotices();

// The core starts the page. When it cannot load, the page says so with the
// reason instead of staying blank.
// A tab that the class page opened asks it for the student's file at once;
// it neither offers a kept text nor keeps one, so that nothing of the file
// stays after the tab is closed.
const fromClass = openedFromClass() ? receiveClassFile() : null;
const ready = loadCore(early ? early.coreMissing : "pelmora-core.js").then((module) => {
  scroll.setRange(module.firstViewPosition, module.lastViewPosition);
  ShowControlTexts(module.controlTexts());
  BuildCycleDrawing(module.cycleLayout());
  ReadRunMenuShortcuts();
  StartUp();
  document.body.dataset.ready = "true";
  if (fromClass) fromClass.then(openClassFile);
  else command(OfferKeptSource).then(OpenAssignmentFromAddress);
  return true;
}).catch((error) => {
  ShowLoadFailure(error);
  return false;
});
ShowNoticesWhen(ready);
// The worker that keeps the site offline fetches every file of it: it is
// registered once the window has been painted, so that it takes nothing
// from the page's first load.
ready.then(() => requestAnimationFrame(() => setTimeout(RegisterServiceWorker)));

// Tests and the benchmark drive the page through the same handlers, given
// only to the test build's hook script; the shipped bundle has none of this.
if (PELMORA_TEST_HOOKS && typeof window.pelmoraTestHooks === "function") {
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
    filesRead: () => testCounts.filesRead,
    machine: () => session,
    core: () => core,
    assignmentsRead: () => testCounts.assignmentsRead,
    cycleDraws: () => testCounts.cycleDraws,
    cyclePhase: CycleState,
  });
}
