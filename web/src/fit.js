// The window scales as a whole, keeping its proportions, to fit a small
// viewport (a zoomed laptop, a tablet, a phone held sideways), so that the
// status line stays in view; it never grows past its own size. Negative
// margins take the unscaled size out of the page's layout, so that no
// scroll bar comes of it. Pointer positions on screen are divided by
// `pageScale()` where they meet layout sizes.
import { $, c } from "./controls.js";

let scale = 1;
export function pageScale() { return scale; }

export function FitToViewport() {
  const form = c.Form1;
  if (form.hidden) return;
  const body = getComputedStyle(document.body);
  const roomX = document.documentElement.clientWidth - parseFloat(body.paddingLeft) - parseFloat(body.paddingRight);
  const roomY = window.innerHeight - parseFloat(body.paddingTop) - parseFloat(body.paddingBottom)
    - $("Notice1").offsetHeight;
  const width = form.offsetWidth;
  const height = form.offsetHeight;
  scale = Math.min(1, roomX / width, roomY / height);
  const scaled = scale < 1;
  form.style.transformOrigin = "0 0";
  form.style.transform = scaled ? `scale(${scale})` : "";
  form.style.marginRight = scaled ? `${width * (scale - 1)}px` : "";
  form.style.marginBottom = scaled ? `${height * (scale - 1)}px` : "";
  // An inline block sits on the baseline of its last line, which the scale
  // does not move: aligned at the top, it takes only its scaled height.
  form.style.verticalAlign = scaled ? "top" : "";
}
