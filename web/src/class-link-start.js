// The main page's links with the class page, until its script takes them
// itself: ヘルプ > クラスの採点…, and in a tab the class page opened, the
// student's file and the assignment given to the page's own open commands,
// as the user's choice of a file would, once the page has started; and the
// text this tab keeps for its next visit is dropped as the tab goes, so that
// nothing of a student's file stays in the browser.
import { openedFromClass, receiveClassFile } from "./class-link.js";

function choose(input, { name, bytes }) {
  const transfer = new DataTransfer();
  transfer.items.add(new File([bytes], name));
  input.files = transfer.files;
  input.dispatchEvent(new Event("change"));
}

function started() {
  return new Promise((resolve) => {
    if (document.body.dataset.ready === "true") return resolve();
    new MutationObserver((changes, observer) => {
      if (document.body.dataset.ready !== "true") return;
      observer.disconnect();
      resolve();
    }).observe(document.body, { attributes: true, attributeFilter: ["data-ready"] });
  });
}

function forgetKeptText() {
  try {
    const tab = window.sessionStorage.getItem("pelmora.tabId");
    if (tab) window.localStorage.removeItem(`pelmora.keptSource.${tab}`);
  } catch {
    // No storage: nothing was kept.
  }
}

// ヘルプ > クラスの採点… opens the class page in a tab of its own.
document.getElementById("ClassGrading1").addEventListener("click", () => {
  window.open("class.html", "_blank");
});

if (openedFromClass()) {
  const given = receiveClassFile();
  window.addEventListener("pagehide", forgetKeptText);
  window.addEventListener("DOMContentLoaded", async () => {
    const { program, assignment } = await given;
    await started();
    choose(document.getElementById("OpenAssignmentDialog1"), assignment);
    choose(document.getElementById("OpenDialog1"), program);
  });
}
