// The file commands: 新規, 開く, 保存, and the save question before a
// changed source program is lost.
import { $, c } from "./controls.js";
import { command } from "./commands.js";
import { core, session } from "./core.js";
import { showModal, ShowErrorDisplay } from "./dialogs.js";
import { DropKeptSource } from "./kept.js";
import { testCounts } from "./test-counts.js";
import { Shown, ShowView } from "./view.js";

const kSavedNameWhenNone = "program.pel";

let choosingFile = false; // while the open command's file chooser is up
export const isChoosingFile = () => choosingFile;

export function IsSourceChanged() { return session.needsSaveQuestion(c.Memo2.value); }

export async function N4Click() {
  if (!(await MayDiscardSource())) return;
  ShowView(session.newProgram(Shown()));
  DropKeptSource();
}

// The file chooser answers later, by its change event, or never when it
// is cancelled; the open itself is then a command of its own.
export async function Open1Click() {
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

export function StatusOpen1Click() {
  c.StatusOpen1.hidden = true;
  c.OpenDialog1.value = "";
  choosingFile = true;
  c.OpenDialog1.click();
}

/**
 * A file that may not be a program (a large one, or one holding NUL
 * bytes) goes into the pane only when the user says so: its text could
 * take the page a long while to lay out.
 * @param {File} file
 * @param {Uint8Array} bytes
 */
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

/** @param {File} file */
async function openFile(file) {
  // A file over the core's limit, or over what the pane can lay out, is
  // refused before the browser reads it.
  if (file.size > core.maxFileBytes || file.size > kPaneFileBytes) {
    if (PELMORA_TEST_HOOKS) ++testCounts.filesRead;
    const paneLimit = `このページでは ${kPaneFileBytes / (1024 * 1024)} MB を超えるファイルは開けません`;
    await ShowErrorDisplay(file.size > core.maxFileBytes ? core.fileTooLargeMessage(file.name)
      : core.openFailureMessage(file.name, paneLimit));
    return;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    if (PELMORA_TEST_HOOKS) ++testCounts.filesRead;
    await ShowErrorDisplay(core.openFailureMessage(file.name, error.message));
    return;
  }
  const wanted = await MayOpenUnlikelyProgram(file, bytes);
  if (PELMORA_TEST_HOOKS) ++testCounts.filesRead;
  if (!wanted) return;
  ShowView(session.open(Shown(), bytes, file.name));
  c.Memo2.setSelectionRange(0, 0);
  c.Memo2.scrollTop = 0;
  DropKeptSource();
  c.Memo2.focus();
}

/**
 * True when the text was saved, false when the user cancelled or it failed.
 * @returns {Promise<boolean>}
 */
export async function Save1Click() {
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

/**
 * The window's question before a changed source program is lost: true
 * when the command may go on.
 * @returns {Promise<boolean>}
 */
export async function MayDiscardSource() {
  if (!IsSourceChanged()) return true;
  const answer = await showModal(c.SaveQuestion, "cancel");
  if (answer === "save") return Save1Click();
  if (answer === "discard") DropKeptSource();
  return answer === "discard";
}

export function BindFiles() {
  c.OpenDialog1.addEventListener("cancel", () => { choosingFile = false; });
  c.OpenDialog1.addEventListener("change", () => {
    choosingFile = false;
    const file = c.OpenDialog1.files[0];
    if (file) command(() => openFile(file));
  });
}
