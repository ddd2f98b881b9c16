// The notice line: a line of its own above the window, so that the status
// line stays as the commands leave it: a new version of the site installed
// in the background, with the button that loads it, or, where the browser
// keeps nothing for offline use, why. Nothing reloads by itself. And the
// service worker that keeps the site for offline use.
import { $, c } from "./controls.js";
import { command } from "./commands.js";
import { session } from "./core.js";
import { MayDiscardSource } from "./files.js";
import { FitToViewport } from "./fit.js";

const kInsecureNoteClosedKey = "pelmora.insecureNoteClosed";
let reloading = false; // the reload asked its question; the tab may go without another
export const isReloading = () => reloading;

/** @type {Promise<boolean>} */
let ready = Promise.resolve(false);

/**
 * A notice is shown once the core has given the page its texts.
 * @param {Promise<boolean>} loaded true once the core has loaded
 */
export function ShowNoticesWhen(loaded) { ready = loaded; }

/** @param {string} id */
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

export function BindNotices() {
  $("Notice1_Reload").addEventListener("click", () => {
    if (session) command(Notice1ReloadClick);
    else location.reload();
  });
  $("Notice1_CloseBox").addEventListener("click", CloseInsecureNote);
}

// Offline and installable where the browser trusts the page's origin
// (https, or http on the local machine): a service worker keeps the site's
// files (pelmora-sw.js). Opened from disk, the page goes without one; over
// http from another host it says why it has none.
export function RegisterServiceWorker() {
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
