// The main page's side of the class page's link: a tab that the class page
// opened (index.html#class-file) asks it for the student's file and the
// assignment by a message, and takes the one answer that comes from the
// window that opened it, from its own origin, in the shape the class page
// sends. Pages opened from disk all have the origin "null"; there the
// answer is taken only from the opener itself. Such a tab keeps nothing of
// the file: it offers no kept text and keeps none (main.js).
export const kClassFileHash = "#class-file";

// A page opened from disk has an opaque origin ("null", or "file://" in
// Chromium), which no message can name.
function isLocalPage() {
  return window.location.protocol === "file:" || window.location.origin === "null";
}

function isFile(value) {
  return Boolean(value) && typeof value.name === "string" && value.name !== "" && value.bytes instanceof Uint8Array;
}

// Whether this tab was opened by the class page to show a student's file.
export function openedFromClass() {
  return window.location.hash === kClassFileHash && Boolean(window.opener);
}

// Resolves with {program: {name, bytes}, assignment: {name, bytes}} once the
// class page has answered; the address loses its mark, so that a reload
// starts as an ordinary visit.
export function receiveClassFile() {
  const opener = window.opener;
  history.replaceState(null, "", window.location.pathname + window.location.search);
  return new Promise((resolve) => {
    const take = (event) => {
      if (event.source !== opener || (!isLocalPage() && event.origin !== window.location.origin)) return;
      const data = event.data;
      if (!data || data.type !== "pelmora-class-file" || !isFile(data.program) || !isFile(data.assignment)) return;
      window.removeEventListener("message", take);
      resolve({ program: data.program, assignment: data.assignment });
    };
    window.addEventListener("message", take);
    opener.postMessage({ type: "pelmora-class-ready" }, isLocalPage() ? "*" : window.location.origin);
  });
}

function choose(input, { name, bytes }) {
  const transfer = new DataTransfer();
  transfer.items.add(new File([bytes], name));
  input.files = transfer.files;
  input.dispatchEvent(new Event("change"));
}

// Resolves once the page's command has ended: a command chosen while
// another runs is not taken.
function idle() {
  return new Promise((resolve) => {
    const check = () => {
      if (document.body.dataset.busy === "true") setTimeout(check, 10);
      else resolve();
    };
    setTimeout(check, 0);
  });
}

// The assignment and then the student's file given to the page's own open
// commands, as a user's choice of the files would give them, one after the
// other.
export async function openClassFile({ program, assignment }) {
  await idle();
  choose(/** @type {HTMLInputElement} */ (document.getElementById("OpenAssignmentDialog1")), assignment);
  await idle();
  choose(/** @type {HTMLInputElement} */ (document.getElementById("OpenDialog1")), program);
}
