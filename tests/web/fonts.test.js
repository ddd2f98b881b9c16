// The page's own fonts: its texts are drawn in them from the site's files, a
// font part is loaded only for a text that uses it, and the memory rows stay
// one line each whatever font ends up drawn.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { openPage, serveSite, useBrowser, site } = require("./browser");
const d = require("./driver");

const shared = useBrowser();

// The fixed-pitch face's parts: each file with its unicode-range as [from, to].
function fontParts() {
  const css = fs.readFileSync(path.join(site, "pelmora-mono.css"), "utf8");
  return [...css.matchAll(/url\("fonts\/([^"]+)"\)[^}]*unicode-range: ([^;]+);/g)].map(([, file, range]) => ({
    file,
    codes: range.split(", ").map((r) => r.slice(2).split("-").map((h) => parseInt(h, 16)))
      .map(([a, b = a]) => [a, b]),
  }));
}

// The faces the page has loaded so far: each family with the first character
// of its unicode-range.
async function loadedFaces(page) {
  return page.evaluate(() => [...document.fonts].filter((f) => f.status === "loaded")
    .map((f) => `${f.family.replace(/"/g, "")} ${f.unicodeRange.split(",")[0].replace(/-.*/, "")}`).sort());
}

test("the page draws in its own faces and loads only the parts its texts use", async () => {
  const server = await serveSite(site);
  try {
    const page = await openPage(shared.browser, { url: `${server.origin}/` });
    await page.evaluate(() => document.fonts.ready);
    assert.deepEqual(await loadedFaces(page), ["Pelmora Mono U+20", "Pelmora Sans U+20"]);
    // A kanji in the source pane brings in the one part that holds it.
    const part = fontParts().find(({ codes }) => codes.some(([a, b]) => a <= 0x6f22 && 0x6f22 <= b));
    const first = `Pelmora Mono U+${part.codes[0][0].toString(16).toUpperCase()}`;
    await d.type(page, "Memo2", "漢\n");
    await page.waitForFunction(() => [...document.fonts].filter((f) => f.status === "loaded").length > 2,
      { timeout: 10000 });
    await page.evaluate(() => document.fonts.ready);
    assert.deepEqual(await loadedFaces(page), ["Pelmora Mono U+20", first, "Pelmora Sans U+20"].sort());
    assert.deepEqual(page.errors, []);
    await page.close();
  } finally {
    await server.close();
  }
});

test("the licence and the renamed faces are in the site", () => {
  const licence = fs.readFileSync(path.join(site, "fonts/IPA_Font_License_Agreement_v1.0.txt"), "utf8");
  assert.match(licence, /^IPAフォントライセンスv1\.0/);
  assert.match(licence, /IPA Font License Agreement v1\.0/);
  for (const css of ["pelmora-mono.css", "pelmora-sans.css"]) {
    const families = [...fs.readFileSync(path.join(site, css), "utf8").matchAll(/font-family: "([^"]+)"/g)];
    assert.ok(families.length > 0 && families.every(([, f]) => f.startsWith("Pelmora ")), css);
  }
  const files = fs.readdirSync(path.join(site, "fonts")).filter((n) => n.endsWith(".woff2"));
  assert.ok(files.every((n) => n.startsWith("pelmora-")), files.join(" "));
});

test("memory rows and fields keep one line in any font", async () => {
  const page = await openPage(shared.browser);
  for (const face of ["Pelmora Mono", "monospace", "serif", "sans-serif"]) {
    const shown = await page.evaluate((f) => {
      document.documentElement.style.setProperty("--field-font", f);
      const memo = document.getElementById("Memo1");
      const lines = [...document.querySelectorAll("#Memo1_Backdrop .line")];
      const edit = document.getElementById("Edit1");
      return {
        lineHeights: [...new Set(lines.map((l) => l.offsetHeight))],
        rowsTall: Math.round(memo.scrollHeight / 21),
        fieldLines: Math.round(edit.scrollHeight / edit.clientHeight),
      };
    }, face);
    assert.deepEqual(shown, { lineHeights: [21], rowsTall: 16, fieldLines: 1 }, face);
  }
  await page.close();
});
