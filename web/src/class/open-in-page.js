// A student's file opened in the main page, in a new tab, with the
// assignment loaded: the tab asks for them by a message once it has
// started, since an address cannot carry them from disk. Only the tab this
// page opened is answered, and only from this page's origin; pages opened
// from disk all have the origin "null", where the answer goes to that tab
// alone.
export const kClassFileHash = "#class-file";

// A page opened from disk has an opaque origin ("null", or "file://" in
// Chromium), which no message can name: the message then goes to the one
// window it is posted to, whatever it shows.
function isLocalPage() {
  return window.location.protocol === "file:" || window.location.origin === "null";
}

function targetOrigin() {
  return isLocalPage() ? "*" : window.location.origin;
}

export function openInPage(program, assignment) {
  const tab = window.open(`index.html${kClassFileHash}`, "_blank");
  if (!tab) return false;
  const answer = (event) => {
    if (event.source !== tab || (!isLocalPage() && event.origin !== window.location.origin)) return;
    if (!event.data || event.data.type !== "pelmora-class-ready") return;
    window.removeEventListener("message", answer);
    tab.postMessage({ type: "pelmora-class-file", program, assignment }, targetOrigin());
  };
  window.addEventListener("message", answer);
  return true;
}
