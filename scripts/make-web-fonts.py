#!/usr/bin/python3
"""Makes the page's fonts: renamed WOFF2 subsets of Debian's IPA fonts.

Pelmora Sans, from IPAPGothic, holds only the characters of the page's own
texts, taken from the given source files. Pelmora Mono, from IPAGothic (fixed
pitch), holds ASCII, kana and every character of code page 932's JIS X 0208
rows, split into parts by unicode-range so that a browser loads only the
parts that a text uses. The IPA Font License forbids a derived font the
original's font and file names, so the subsets are renamed, and its licence
goes beside them. The hinting is left out: it would double the size, and the
browsers of school devices draw without it.

Usage: make-web-fonts.py mono SITE_DIR
       make-web-fonts.py sans SITE_DIR SOURCE_FILE...
Writes the face's files into SITE_DIR/fonts/, with the licence, and its
@font-face rules into SITE_DIR/pelmora-mono.css or pelmora-sans.css.
"""
import io
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FONT_DIR = pathlib.Path("/usr/share/fonts/opentype/ipafont-gothic")
LICENCE = pathlib.Path("/usr/share/doc/fonts-ipafont-gothic/copyright")
# The kanji of the fixed-pitch face, in this many parts of about equal size.
KANJI_PARTS = 6


def cp932_characters():
    """Every character of code page 932's double-byte JIS X 0208 rows."""
    characters = set()
    for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xF0)):
        for trail in range(0x40, 0xFD):
            try:
                characters.add(bytes([lead, trail]).decode("cp932"))
            except UnicodeDecodeError:
                pass
    return characters


def ascii_and_kana():
    characters = {chr(c) for c in range(0x20, 0x7F)}
    characters |= {chr(c) for c in range(0xFF61, 0xFFA0)}  # half-width kana
    characters |= {chr(c) for c in range(0x3041, 0x3100)}  # hiragana and katakana
    return characters


def is_kanji(character):
    return 0x3400 <= ord(character) < 0xA000 or 0xF900 <= ord(character) < 0xFB00


def page_characters(sources):
    characters = {chr(c) for c in range(0x20, 0x7F)}
    for source in sources:
        characters |= {ch for ch in pathlib.Path(source).read_text(encoding="utf-8") if ord(ch) >= 0xA0}
    return characters


def unicode_range(characters):
    """The characters as a CSS unicode-range of runs."""
    codes = sorted(ord(c) for c in characters)
    runs = []
    for code in codes:
        if runs and runs[-1][1] == code - 1:
            runs[-1][1] = code
        else:
            runs.append([code, code])
    return ", ".join(f"U+{a:X}" if a == b else f"U+{a:X}-{b:X}" for a, b in runs)


def rename(font, family):
    """Gives the font its own names in every language the name table has."""
    postscript = family.replace(" ", "") + "-Regular"
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID == 4:
            record.string = family
        elif record.nameID == 3:
            record.string = f"{family} Regular (subset)"
        elif record.nameID == 6:
            record.string = postscript
        elif record.nameID in (2, 17):
            record.string = "Regular"


def write_subset(source, family, characters, path):
    # The original's timestamps, so that the same fonts come out of every build.
    font = TTFont(source, recalcTimestamp=False)
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.layout_features = ["ccmp", "vert"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)
    rename(font, family)
    buffer = io.BytesIO()
    font.flavor = "woff2"
    font.save(buffer)
    path.write_bytes(buffer.getvalue())
    return set(chr(c) for c in font.getBestCmap())


def font_face(family, file, characters):
    return (f'@font-face {{\n  font-family: "{family}";\n  src: url("fonts/{file}") format("woff2");\n'
            f"  font-display: swap;\n  unicode-range: {unicode_range(characters)};\n}}\n")


def licence_text():
    """The IPA Font License Agreement as Debian's copyright file holds it."""
    lines = LICENCE.read_text(encoding="utf-8").splitlines()
    start = max(k for k, line in enumerate(lines) if line == "License: IPA-1")
    text = []
    for line in lines[start + 1:]:
        if line and not line.startswith(" "):
            break
        text.append("" if line.strip() == "." else line[1:])
    return "\n".join(text).strip() + "\n"


def write_mono(site):
    mono = ascii_and_kana() | cp932_characters()
    kanji = sorted(c for c in mono if is_kanji(c))
    parts = [sorted(c for c in mono if not is_kanji(c))]
    size = -(-len(kanji) // KANJI_PARTS)
    parts += [kanji[k:k + size] for k in range(0, len(kanji), size)]
    rules = []
    for number, part in enumerate(parts):
        file = f"pelmora-mono-{number}.woff2"
        covered = write_subset(FONT_DIR / "ipag.ttf", "Pelmora Mono", part, site / "fonts" / file)
        rules.append(font_face("Pelmora Mono", file, covered & set(part)))
    return rules


def write_sans(site, sources):
    covered = write_subset(FONT_DIR / "ipagp.ttf", "Pelmora Sans", page_characters(sources),
                           site / "fonts" / "pelmora-sans.woff2")
    return [font_face("Pelmora Sans", "pelmora-sans.woff2", covered)]


def main():
    face, site = sys.argv[1], pathlib.Path(sys.argv[2])
    (site / "fonts").mkdir(parents=True, exist_ok=True)
    rules = write_mono(site) if face == "mono" else write_sans(site, sys.argv[3:])
    original = "IPAGothic" if face == "mono" else "IPAPGothic"
    (site / f"pelmora-{face}.css").write_text(
        f"/* Pelmora {face.capitalize()}: a renamed subset of {original} (IPA Font License\n"
        "   Agreement v1.0, in fonts/IPA_Font_License_Agreement_v1.0.txt). */\n" + "".join(rules),
        encoding="utf-8")
    (site / "fonts" / "IPA_Font_License_Agreement_v1.0.txt").write_text(licence_text(), encoding="utf-8")
    (site / "fonts" / "README.txt").write_text(
        "pelmora-sans.woff2 (Pelmora Sans) is a subset of IPAPGothic, and pelmora-mono-*.woff2\n"
        "(Pelmora Mono) subsets of IPAGothic, from IPA Font 003.03 as Debian's\n"
        "fonts-ipafont-gothic ships it: reduced to the characters the page uses, renamed,\n"
        "without hinting, and converted to WOFF2 with fontTools.\n"
        "They are distributed under the IPA Font License Agreement v1.0\n"
        "(IPA_Font_License_Agreement_v1.0.txt beside this file).\n", encoding="utf-8")


if __name__ == "__main__":
    main()
