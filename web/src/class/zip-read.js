// Reading a zip of students' files, as learning platforms give them: the
// central directory read here, each entry's name as its bytes with its
// UTF-8 flag (the grading worker decodes it by the core's rule), its data
// inflated by the zip library. The entries are inflated a few at a time
// between tasks, so that a zip of a thousand files leaves the page
// answering.
import { zipLibrary } from "./zip-library.js";

const kEndSignature = 0x06054b50;
const kEntrySignature = 0x02014b50;
const kLocalSignature = 0x04034b50;
const kSliceMilliseconds = 8;

export class ZipError extends Error {}

function findEnd(view) {
  const last = Math.max(0, view.byteLength - 22 - 65535);
  for (let at = view.byteLength - 22; at >= last; --at) {
    if (view.getUint32(at, true) === kEndSignature) return at;
  }
  throw new ZipError("zip ファイルとして読めません");
}

// The entries of the central directory: {nameBytes, utf8, method,
// encrypted, compressedSize, size, offset}.
export function zipEntries(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const end = findEnd(view);
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  if (count === 0xffff || at === 0xffffffff) throw new ZipError("4 GB を超える zip (ZIP64) は読めません");
  const entries = [];
  for (let k = 0; k < count; ++k) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== kEntrySignature) {
      throw new ZipError("zip ファイルの目次が壊れています");
    }
    const flags = view.getUint16(at + 8, true);
    const nameLength = view.getUint16(at + 28, true);
    const skip = nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
    entries.push({
      nameBytes: bytes.slice(at + 46, at + 46 + nameLength),
      utf8: (flags & 0x800) !== 0,
      encrypted: (flags & 1) !== 0,
      method: view.getUint16(at + 10, true),
      compressedSize: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true),
      offset: view.getUint32(at + 42, true),
    });
    at += 46 + skip;
  }
  return entries;
}

// The entry's content, or why it cannot be read: {bytes} or {reason}.
function entryData(bytes, entry, library, maxBytes) {
  if (entry.encrypted) return { reason: "パスワード付きの zip のファイルは読めません" };
  if (entry.method !== 0 && entry.method !== 8) return { reason: "この圧縮方式のファイルは読めません" };
  if (entry.size > maxBytes) return { tooLarge: true };
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const at = entry.offset;
  if (at + 30 > bytes.length || view.getUint32(at, true) !== kLocalSignature) {
    return { reason: "zip ファイルの中身が壊れています" };
  }
  const begin = at + 30 + view.getUint16(at + 26, true) + view.getUint16(at + 28, true);
  const data = bytes.subarray(begin, begin + entry.compressedSize);
  if (entry.method === 0) return { bytes: data.slice() };
  try {
    const out = library.inflateSync(data, { out: new Uint8Array(entry.size) });
    return out.length === entry.size ? { bytes: out } : { reason: "zip ファイルの中身が壊れています" };
  } catch {
    return { reason: "zip ファイルの中身が壊れています" };
  }
}

function nextTask() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// The zip's entries (what each stands for is the core's rule, asked in the
// grading worker): {nameBytes, utf8, bytes} or, for one
// that cannot be read, {nameBytes, utf8, reason} or, for one larger than
// maxBytes (the core's limit, which the worker gives), {..., tooLarge: true}.
export async function readZip(bytes, maxBytes) {
  const library = await zipLibrary();
  const entries = zipEntries(bytes);
  const files = [];
  let began = performance.now();
  for (const entry of entries) {
    files.push({ nameBytes: entry.nameBytes, utf8: entry.utf8, ...entryData(bytes, entry, library, maxBytes) });
    if (performance.now() - began > kSliceMilliseconds) {
      await nextTask();
      began = performance.now();
    }
  }
  return files;
}
