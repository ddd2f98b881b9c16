// The class's downloads: the CSV and the JSON as the core writes them, the
// feedback texts as one zip (a UTF-8 text per student, named as pelmora-run
// names them), and the spreadsheet, whose parts the core writes and the zip
// library packs. Nothing is sent anywhere: each is a blob the browser saves.
import { zipLibrary } from "./zip-library.js";

export function saveBytes(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = Object.assign(document.createElement("a"), { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The files in the order given, each name marked as UTF-8 in the zip.
export async function zipFiles(files) {
  const library = await zipLibrary();
  const entries = {};
  for (const { name, bytes } of files) entries[name] = [bytes, { level: 6 }];
  return library.zipSync(entries);
}
