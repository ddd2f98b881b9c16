// A vertical scroll bar over a range of positions: the arrows and a click
// in the trough move one row (held, they repeat), the thumb drags, and with
// the focus the arrow, page, Home and End keys move it. `onChange` runs
// only when the position really changes, and nothing moves while `isBusy`.
// `scale` gives the page's scale, by which pointer positions on screen are
// divided where they meet layout sizes.

/**
 * The rows a held arrow's repeat moves on a touch screen after `held`
 * milliseconds: one for the first second, then twice as many each second,
 * up to 64.
 * @param {number} held
 */
export function heldRows(held) {
  return Math.min(64, 2 ** Math.max(0, Math.floor(held / 1000)));
}

/**
 * @param {HTMLElement} element
 * @param {{onChange: () => void, isBusy: () => boolean, scale: () => number}} options
 */
export function createScrollBar(element, { onChange, isBusy, scale }) {
  const trough = /** @type {HTMLElement} */ (element.querySelector(".trough"));
  const thumb = /** @type {HTMLElement} */ (element.querySelector(".thumb"));
  let min = 0;
  let max = 0;
  let value = 0;
  let repeat = null;

  function draw() {
    const room = trough.clientHeight - thumb.offsetHeight;
    thumb.style.top = `${max > min ? Math.round((room * (value - min)) / (max - min)) : 0}px`;
    element.setAttribute("aria-valuenow", String(value));
  }
  function setPosition(next, notify = true) {
    const clamped = Math.min(max, Math.max(min, Math.round(next)));
    if (clamped === value) return;
    value = clamped;
    draw();
    if (notify && !isBusy()) onChange();
  }
  function stopRepeat() {
    clearTimeout(repeat);
    repeat = null;
  }
  // With `speeding`, the repeat moves further the longer it is held.
  function holdStep(delta, speeding = false) {
    setPosition(value + delta);
    stopRepeat();
    const began = performance.now();
    const again = (delay) => {
      repeat = setTimeout(() => {
        setPosition(value + delta * (speeding ? heldRows(performance.now() - began) : 1));
        again(50);
      }, delay);
    };
    again(400);
  }

  element.addEventListener("pointerdown", (event) => {
    if (isBusy() || event.button !== 0) return;
    event.preventDefault();
    element.focus();
    element.setPointerCapture(event.pointerId);
    const target = /** @type {HTMLElement} */ (event.target);
    // A finger held on an arrow speeds up, so that crossing memory takes
    // seconds, not minutes; the mouse repeats at the window's pace.
    const speeding = event.pointerType !== "mouse";
    if (target.classList.contains("up")) holdStep(-1, speeding);
    else if (target.classList.contains("down")) holdStep(1, speeding);
    else if (target === thumb) {
      const grab = event.clientY - thumb.getBoundingClientRect().top;
      const move = (e) => {
        const room = trough.clientHeight - thumb.offsetHeight;
        const top = (e.clientY - trough.getBoundingClientRect().top - grab) / scale();
        setPosition(min + ((max - min) * top) / Math.max(room, 1));
      };
      element.addEventListener("pointermove", move);
      element.addEventListener("pointerup", () => element.removeEventListener("pointermove", move),
        { once: true });
    } else if (target === trough) {
      holdStep(event.clientY < thumb.getBoundingClientRect().top ? -1 : 1);
    }
  });
  element.addEventListener("pointerup", stopRepeat);
  element.addEventListener("pointercancel", stopRepeat);
  element.addEventListener("lostpointercapture", stopRepeat);
  // Three rows a notch, over the bar and over the view it scrolls.
  /** @param {WheelEvent} event */
  function wheel(event) {
    event.preventDefault();
    if (!isBusy()) setPosition(value + Math.sign(event.deltaY) * 3);
  }
  element.addEventListener("wheel", wheel, { passive: false });
  element.addEventListener("keydown", (event) => {
    const moves = { ArrowUp: -1, ArrowDown: 1, PageUp: -1, PageDown: 1 };
    if (isBusy()) return;
    if (event.key in moves) setPosition(value + moves[event.key]);
    else if (event.key === "Home") setPosition(min);
    else if (event.key === "End") setPosition(max);
    else return;
    event.preventDefault();
  });
  new ResizeObserver(draw).observe(trough);
  function setRange(low, high) {
    min = low;
    max = high;
    element.setAttribute("aria-valuemin", String(min));
    element.setAttribute("aria-valuemax", String(max));
    value = Math.min(max, Math.max(min, value));
    draw();
  }
  /**
   * A swipe over `pane` scrolls it, a row for each row's height the finger
   * moved, as a list on a touch screen does; a tap still puts the cursor in it.
   * @param {HTMLElement} pane
   */
  function swipeOver(pane) {
    let swipe = null;
    pane.addEventListener("pointerdown", (event) => {
      if (event.pointerType !== "touch" || isBusy()) return;
      swipe = { id: event.pointerId, y: event.clientY, from: value };
    });
    pane.addEventListener("pointermove", (event) => {
      if (!swipe || event.pointerId !== swipe.id || isBusy()) return;
      const rowHeight = parseFloat(getComputedStyle(pane).lineHeight) * scale();
      setPosition(swipe.from + Math.trunc((swipe.y - event.clientY) / rowHeight));
    });
    for (const type of ["pointerup", "pointercancel"]) {
      pane.addEventListener(type, () => { swipe = null; });
    }
  }
  return { position: () => value, setPosition, setRange, wheel, swipeOver };
}
