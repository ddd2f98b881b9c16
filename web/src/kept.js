// A changed source pane is kept in the browser's local storage, with the
// name last used and the encoding its save keeps, so that a tab closed or
// lost before saving can give it back at the next visit, as the window's
// recovery file does. Each tab keeps its own text, under a key named for
// the tab, and while its page is open it holds a lock of that name (where
// the browser has Web Locks), so that another tab tells a text still being
// edited from one whose tab has gone. Written at most once a second while
// the pane changes; a save, a discard, an open or a new text clears the
import { c } from "./controls.js";
import { session } from "./core.js";
import { showModal } from "./dialogs.js";
import { IsSourceChanged } from "./files.js";
import { SetStatusText, ShowView } from "./view.js";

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

export function DropKeptSource() {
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
export async function OfferKeptSource() {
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


export function BindKept() {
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
}
