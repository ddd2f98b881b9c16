// The core, built as WebAssembly (pelmora-core.js), and the one session the
// page drives: every rule of the machine, the assembler, the number formats
// and the file format is the core's. Typed by types/pelmora-core.d.ts.

/** @type {PelmoraCore} */
export let core = null;
/** @type {PelmoraSession} */
export let session = null;

/**
 * Loads the core; rejects with the reason when it cannot load (the
 * WebAssembly does not compile or instantiate, or the core's script is
 * missing or broken).
 * @param {string} missingMessage the reason for a script that is missing or broken
 */
export async function loadCore(missingMessage) {
  if (typeof createPelmoraCore !== "function") throw new Error(missingMessage);
  core = await createPelmoraCore();
  return core;
}

/** A new session in place of the old one, which goes. */
export function newSession() {
  if (session) session.delete();
  session = new core.Session();
  return session;
}
