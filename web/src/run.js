// The commands that run the machine: start, step, assemble, patch, and
// the run menu's step back, run to the cursor's line and slow run.
import { c } from "./controls.js";
import { core, session } from "./core.js";
import { isBusy } from "./commands.js";
import { ModalOpen } from "./dialogs.js";
import { isChoosingFile } from "./files.js";
import { lineAtOffset } from "./lines.js";
import { UpdateMarks } from "./marks.js";
import { createRunSlices } from "./slices.js";
import { PlayCyclePhases } from "./cycle.js";
import { Shown, ShowAssembly, ShowView } from "./view.js";

/** @type {ReturnType<typeof setInterval> | null} */
let slowRunTimer = null; // the slow run's timer, while the session has one

const channel = new MessageChannel();
/** @type {() => void} */
let wake = null;
channel.port1.onmessage = () => wake();
/** @returns {Promise<void>} */
function nextTask() {
  return new Promise((resolve) => { wake = resolve; channel.port2.postMessage(0); });
}

const runSlices = createRunSlices(() => performance.now(), (slice) => session.continueRun(slice));

// The start command runs in slices; between them the page draws and takes
// input, but no other command is taken until the run has ended.
export async function Button1Click() {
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

export function Button2Click() { ShowView(session.step(Shown())); }

export function Button4Click() { ShowAssembly(session.assemble(Shown(), c.Memo2.value)); }

export function Button6Click() { ShowView(session.patch(Shown())); }

export function StepBack1Click() { ShowView(session.stepBack(Shown())); }

// The index of the source line that holds the cursor, which is its address.
export function CursorLine() { return lineAtOffset(c.Memo2.value, c.Memo2.selectionStart); }

export async function RunToCursor1Click() {
  const line = CursorLine();
  if (!core.canRunToLine(line)) return;
  session.beginRun(Shown(), line, core.instructionLimit);
  await FinishRun();
}

export function SlowRunning() { return session !== null && session.slowRunning(); }

// The whole slow run is one command to step back over.
export function SlowRun1Click() { ShowView(session.slowRun(Shown(), core.instructionLimit)); }

// A dialog, a file chooser or another command pauses the slow run.
function Paused() { return isBusy() || isChoosingFile() || ModalOpen(); }

// One instruction of the slow run; the timer calls it, and so may tests.
export function SlowRunTick() {
  if (!SlowRunning() || Paused()) return;
  ShowView(session.slowRunTick(Shown()));
  UpdateMarks();
  // The next instruction's phases fill the time until the next tick.
  if (SlowRunning()) PlayCyclePhases(core.slowRunMilliseconds);
}

export function StopSlowRun() {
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

export function UpdateRunMenu() {
  if (!session) return;
  FollowSlowRun();
  c.StepBack1.disabled = !session.canStepBack();
  c.RunToCursor1.disabled = !core.canRunToLine(CursorLine());
  c.SlowRun1.setAttribute("aria-checked", String(SlowRunning()));
}
