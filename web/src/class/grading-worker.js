// The grading worker's code. The page makes the worker from a blob of this
// function's own text after the class core's (worker-link.js), since a page
// opened from disk may start no worker from a file: so the function uses
// nothing from outside it but createPelmoraClassCore, which the blob defines
// before it.
//
// Messages in: {type: "assignment", name, bytes}, {type: "grade", id,
// models: [{path, file}], files: [{path} or {nameBytes, utf8}, with file or
// bytes]}, {type: "export", what: "csv"|"json"|"feedback"}. Messages out:
// {type: "ready"} or {type: "failed", reason}, {type: "assignment", error,
// view}, for a grade {type: "start", id, total, skipped, problems}, a
// {type: "row", id, index, source, row} for each file (source: its place in
// the files given) as it is graded, then
// {type: "done", id, summary, similar, models}; {type: "export", what, data}.
export function gradingWorker() {
  "use strict";
  let core = null;
  let assignment = null; // {name, bytes} of the assignment last read
  let graded = null; // the GradedClass of the last grade
  const waiting = [];

  /** @type {any} */
  const scope = self;
  function reply(message) {
    scope.postMessage(message);
  }

  function newGrading(name, bytes) {
    const grading = new core.GradedClass(bytes, name);
    const error = grading.error();
    if (error === "") return { grading, error };
    grading.delete();
    return { grading: null, error };
  }

  function readAssignment({ name, bytes }) {
    const { grading, error } = newGrading(name, bytes);
    if (!grading) {
      reply({ type: "assignment", error, view: null });
      return;
    }
    assignment = { name, bytes };
    reply({ type: "assignment", error: "", view: grading.describe() });
    grading.delete();
  }

  async function bytesOf(entry) {
    if (entry.bytes) return entry.bytes;
    return new Uint8Array(await entry.file.arrayBuffer());
  }

  // A file's path and use: a zip entry's by the core's rules for a class's
  // zip, a chosen file's by its path as the browser gave it.
  function placeOf(entry) {
    if (entry.nameBytes) {
      const name = core.decodeZipEntryName(entry.nameBytes, entry.utf8);
      return { name, ...core.classZipEntry(name) };
    }
    const path = entry.path;
    if (core.isPassedOverPath(path)) return { path, use: "passed-over" };
    return { path, use: core.isProgramFileName(path) ? "program" : "not-program" };
  }

  // The reason of a file not read: the page's own (a zip's entry), its size,
  // or a read that failed.
  function readFailure(path, entry, tooLarge) {
    if (entry.reason) return core.openFailureMessage(path, entry.reason);
    return tooLarge ? core.fileTooLargeMessage(path) : core.readFailureMessage(path);
  }

  async function grade({ id, models, files }) {
    if (graded) graded.delete();
    graded = newGrading(assignment.name, assignment.bytes).grading;
    const problems = [];
    for (const model of models) {
      let problem;
      try {
        problem = graded.addModel(model.path, await bytesOf(model));
      } catch {
        problem = null;
        problems.push({ path: model.path, reason: core.readFailureMessage(model.path) });
      }
      if (problem) problems.push({ path: model.path, reason: problem });
    }
    const programs = [];
    const skipped = [];
    for (const [source, entry] of files.entries()) {
      const { path, use, name } = placeOf(entry);
      if (use === "program") programs.push({ path, entry, source });
      else if (use === "not-program") skipped.push(path);
      else if (use === "refused") problems.push({ path, reason: core.refusedZipEntryMessage(name) });
    }
    const order = core.pathOrder(programs.map((p) => p.path));
    const skippedOrder = core.pathOrder(skipped);
    reply({ type: "start", id, total: order.length, skipped: skippedOrder.map((k) => skipped[k]), problems });
    // Every file asked for at once, so that the browser reads them while
    // the first ones are graded.
    const sizeRefused = (entry) => Boolean(entry.tooLarge || (entry.file && entry.file.size > core.maxFileBytes));
    const reads = order.map((k) => {
      const { entry } = programs[k];
      if (entry.reason || sizeRefused(entry)) return Promise.resolve(null);
      return bytesOf(entry).catch(() => null);
    });
    for (let index = 0; index < order.length; ++index) {
      const { path, entry, source } = programs[order[index]];
      const tooLarge = sizeRefused(entry);
      const bytes = await reads[index];
      const row = bytes ? graded.gradeBytes(path, bytes) : graded.addUnreadable(path, readFailure(path, entry, tooLarge));
      reply({ type: "row", id, index, source, row });
    }
    graded.sortFilesByPath();
    reply({ type: "done", id, summary: graded.summary(), similar: graded.similarGroups().groups });
  }

  // [{name, bytes}], as the downloads zip them.
  function feedbackFiles() {
    return graded.feedbackNames().map((name, k) => ({ name, bytes: graded.feedbackBytes(k) }));
  }
  function workbookFiles() {
    const parts = graded.workbookParts(true);
    if (!parts) return null;
    const encoder = new TextEncoder();
    return parts.map(({ name, text }) => ({ name, bytes: encoder.encode(text) }));
  }

  function exportRecords({ what }) {
    let data = null;
    if (what === "csv") data = graded.csv();
    else if (what === "json") data = graded.json();
    else if (what === "feedback") data = feedbackFiles();
    else if (what === "xlsx") data = workbookFiles();
    reply({ type: "export", what, data });
  }

  const handlers = { assignment: readAssignment, grade, export: exportRecords };
  // One message at a time, in order: a grade reads its files between rows.
  let chain = Promise.resolve();
  function handle(message) {
    chain = chain.then(() => handlers[message.type](message)).catch((error) => {
      reply({ type: "failed", reason: String((error && error.message) || error) });
    });
  }

  scope.onmessage = (event) => {
    if (core) handle(event.data);
    else waiting.push(event.data);
  };

  createPelmoraClassCore().then((started) => {
    core = started;
    reply({ type: "ready", maxFileBytes: core.maxFileBytes });
    for (const message of waiting.splice(0)) handle(message);
  }, (error) => {
    reply({ type: "failed", reason: String((error && error.message) || error) });
  });
}
