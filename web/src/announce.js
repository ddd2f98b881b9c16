// What a screen reader hears of a command: once it has ended, one sentence
// from the core (the program counter, the accumulator and the status line's
// message) in a polite live region. A slow run says it at its end, not at
// each of its instructions. The status line itself is no live region, so
// that its message is not said twice; a message it shows without a machine
// command is said alone.
import { $ } from "./controls.js";
import { core, session } from "./core.js";
import { isBusy } from "./commands.js";
import { StatusText } from "./view.js";

let machineShown = false;
let statusChanged = false;

/** A command begins: only what it draws is said after it. */
export function CommandBegins() { machineShown = statusChanged = false; }

/** A command's view was drawn: the sentence follows once the command has ended. */
export function MachineShown() { machineShown = true; }

/** The status line shows a new message: said after the command, or now outside one. */
export function StatusChanged() {
  statusChanged = true;
  if (!isBusy()) queueMicrotask(AnnounceCommand);
}

export function AnnounceCommand() {
  if (!session || !(machineShown || statusChanged)) return;
  const said = machineShown
    ? core.commandSentence(session.cell(core.programCounterIndex), session.cell(core.accumulatorIndex), StatusText())
    : StatusText();
  machineShown = statusChanged = false;
  if (said === "") return;
  say(said);
}

/** @param {string} said */
function say(said) {
  const region = $("Announcer1");
  // The same sentence again is said again: the region is emptied first.
  if (region.textContent === said) region.textContent = "";
  region.textContent = said;
}
