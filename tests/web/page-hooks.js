// The test build's hook script, loaded before the page's own script: it takes
// the handlers the page hands over as window.pelmora, and keeps the page's
// errors and Content-Security-Policy violations, which not every engine's
// driver reports.
"use strict";
window.pelmoraTest = { errors: [], violations: [] };
// Each test's page starts as a first visit does, without the source texts
// earlier pages of the same browser kept, unless its address ends in #kept.
if (location.hash !== "#kept") {
  try {
    for (const key of Object.keys(localStorage)) {
      if (key.startsWith("pelmora.keptSource")) localStorage.removeItem(key);
    }
  } catch {
    // No local storage: nothing was kept.
  }
}
window.addEventListener("error", (event) => {
  window.pelmoraTest.errors.push(String(event.message || event.error));
});
window.addEventListener("unhandledrejection", (event) => {
  window.pelmoraTest.errors.push(String((event.reason && event.reason.message) || event.reason));
});
document.addEventListener("securitypolicyviolation", (event) => {
  window.pelmoraTest.violations.push(`${event.violatedDirective} ${event.blockedURI}`);
});
window.pelmoraTestHooks = (internals) => {
  window.pelmora = internals;
};
