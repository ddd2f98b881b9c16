// The students' files as the teacher gives them: chosen (several at once),
// a folder chosen with its subfolders, files and folders dropped, or zips
// (expanded by zip-read.js). Each file becomes {path, file}, its path with
// "/" between folders as pelmora-run gives a folder's files: a chosen
// folder's path begins with the folder's own name. Which files are
// programs, which folders are passed over, and their order are the core's
// rules, applied in the grading worker.
import { readZip, ZipError } from "./zip-read.js";

export function isZipName(name) {
  return /\.zip$/i.test(name);
}

// The files of a file input: a folder's with their paths under it.
export function chosenFiles(fileList) {
  return Array.from(fileList, (file) => ({ path: file.webkitRelativePath || file.name, file }));
}

function entryFile(entry) {
  return new Promise((resolve, reject) => entry.file(resolve, reject));
}

function folderEntries(entry) {
  const reader = entry.createReader();
  const all = [];
  return new Promise((resolve, reject) => {
    const more = () => reader.readEntries((batch) => {
      if (batch.length === 0) return resolve(all);
      all.push(...batch);
      more();
    }, reject);
    more();
  });
}

async function walk(entry, found, problems) {
  if (entry.isFile) {
    try {
      found.push({ path: entry.fullPath.replace(/^\//, ""), file: await entryFile(entry) });
    } catch {
      found.push({ path: entry.fullPath.replace(/^\//, ""), file: null });
    }
    return;
  }
  let children;
  try {
    children = await folderEntries(entry);
  } catch {
    problems.push(`フォルダー「${entry.fullPath.replace(/^\//, "")}」を読めません`);
    return;
  }
  for (const child of children) await walk(child, found, problems);
}

// The files dropped: folders through their entries where the browser gives
// them (webkitGetAsEntry, read at once, while the drop lasts), else the
// files alone.
export function droppedFiles(dataTransfer) {
  const entries = Array.from(dataTransfer.items || [], (item) => (item.kind === "file" && item.webkitGetAsEntry
    ? item.webkitGetAsEntry() : null));
  const files = Array.from(dataTransfer.files || []);
  return (async () => {
    const found = [];
    const problems = [];
    if (entries.length > 0 && entries.every((entry) => entry)) {
      for (const entry of entries) await walk(entry, found, problems);
    } else {
      found.push(...files.map((file) => ({ path: file.name, file })));
    }
    return { found, problems };
  })();
}

// The files with each zip among them expanded into its entries; a zip that
// cannot be read is named with its reason in problems.
export async function expandZips(found, maxBytes, problems) {
  const files = [];
  for (const item of found) {
    if (!item.file || !isZipName(item.path)) {
      files.push(item);
      continue;
    }
    try {
      files.push(...(await readZip(new Uint8Array(await item.file.arrayBuffer()), maxBytes)));
    } catch (error) {
      const reason = error instanceof ZipError ? error.message : "読めません";
      problems.push(`「${item.path}」: ${reason}`);
    }
  }
  return files;
}
