// The grading worker, started as the page loads. From a page opened from
// disk only a worker made from a blob starts in every engine, so the blob
// holds the text of the class core's function (which the page's own script
// tag loaded, the WebAssembly embedded in it) and of the worker's function.
import { gradingWorker } from "./grading-worker.js";

function workerSource() {
  if (typeof createPelmoraClassCore !== "function") throw new Error("pelmora-class-core.js が読み込まれていません");
  // The names the core's script defines around its function, which the
  // function reads.
  return "\"use strict\";\nvar _scriptDir, _scriptName;\n"
    + `var createPelmoraClassCore = ${createPelmoraClassCore.toString()};\n`
    + `(${gradingWorker.toString()})();\n`;
}

// The worker with a promise per answer: `ask` posts a message and resolves
// with the next message of the type it waits for; `onMessage(type, f)` calls
// f for every message of a type (the rows of a grade).
export function startWorker() {
  const url = URL.createObjectURL(new Blob([workerSource()], { type: "text/javascript" }));
  const worker = new Worker(url);
  const listeners = new Map();
  const pending = new Map();
  let failure = null;
  const ready = new Promise((resolve, reject) => {
    pending.set("ready", [{ resolve, reject }]);
  });
  const receive = (message) => {
    if (message.type === "failed") {
      failure = message.reason;
      for (const waiters of pending.values()) for (const w of waiters.splice(0)) w.reject(new Error(message.reason));
      return;
    }
    if (message.type === "ready") URL.revokeObjectURL(url);
    for (const f of listeners.get(message.type) || []) f(message);
    const waiters = pending.get(message.type);
    if (waiters && waiters.length) waiters.shift().resolve(message);
  };
  worker.onmessage = (event) => receive(event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    receive({ type: "failed", reason: event.message || "worker error" });
  };
  function wait(type) {
    return new Promise((resolve, reject) => {
      if (failure) reject(new Error(failure));
      if (!pending.has(type)) pending.set(type, []);
      pending.get(type).push({ resolve, reject });
    });
  }
  return {
    ready,
    ask(message, answerType, transfer = []) {
      const answer = wait(answerType);
      worker.postMessage(message, transfer);
      return answer;
    },
    post(message, transfer = []) {
      worker.postMessage(message, transfer);
    },
    wait,
    onMessage(type, f) {
      if (!listeners.has(type)) listeners.set(type, []);
      listeners.get(type).push(f);
    },
  };
}
