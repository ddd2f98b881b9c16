// What the class page's modules use beyond the DOM's declarations.

interface Window {
  /** The site's exercises, from exercises/exercises.js. */
  pelmoraExercises?: { name: string; title: string; text: string }[];
  /** The zip library, from pelmora-zip.js once loaded. */
  pelmoraZip?: {
    inflateSync(data: Uint8Array, options?: { out?: Uint8Array }): Uint8Array;
    zipSync(files: object): Uint8Array;
    strToU8(text: string): Uint8Array;
  };
}

interface HTMLInputElement {
  webkitdirectory: boolean;
}
