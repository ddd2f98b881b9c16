// Each command runs to its end before another is taken, as in the window;
// one chosen meanwhile is dropped. data-busy says at once whether a
// command is going on. The progress cursor shows once a command has lasted
// a tenth of a second: one that ends before, as most do, never restyles
// the page, which the cursor's rule over every element would cost it.

const kBusyCursorMilliseconds = 100;
let busy = false;
let busyCursorTimer = null;
/** @type {(() => boolean)} */
let canTake = () => false;
/** @type {(() => void)[]} */
const beforeEach = [];
/** @type {(() => void)[]} */
const afterEach = [];

export function isBusy() { return busy; }

/**
 * What every command does first and last, and whether one can be taken
 * at all (not before the core has loaded).
 * @param {{canTake: () => boolean, before: () => void, after: () => void}} hooks
 */
export function aroundCommands(hooks) {
  canTake = hooks.canTake;
  beforeEach.push(hooks.before);
  afterEach.push(hooks.after);
}

function setBusy(on) {
  busy = on;
  document.body.dataset.busy = String(on);
  clearTimeout(busyCursorTimer);
  busyCursorTimer = null;
  if (on) {
    busyCursorTimer = setTimeout(() => document.body.classList.add("busy"), kBusyCursorMilliseconds);
  } else if (document.body.classList.contains("busy")) {
    document.body.classList.remove("busy");
  }
}

/** @param {() => unknown} handler */
export async function command(handler) {
  if (busy || !canTake()) return;
  for (const f of beforeEach) f();
  setBusy(true);
  try {
    await handler();
  } finally {
    setBusy(false);
    for (const f of afterEach) f();
  }
}

/**
 * A click on the element runs its command.
 * @param {HTMLElement} element
 * @param {() => unknown} handler
 */
export function bindCommand(element, handler) {
  element.addEventListener("click", (event) => {
    event.stopPropagation();
    command(handler);
  });
}
