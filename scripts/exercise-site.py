#!/usr/bin/env python3
"""Puts the exercises into the page's site: each examples/<name>/assignment.toml
as <site>/exercises/<name>.toml, an index page that lists them by title,
each with its description and a link that opens it in the page, and
exercises.js, their texts for the class page, which reads them as a script
since a page opened from disk cannot fetch a file. The model and wrong
solutions stay out: they are the teacher's.

Usage: exercise-site.py EXAMPLES_FOLDER SITE_FOLDER
"""
import html
import json
import pathlib
import re
import shutil
import sys
import tomllib
import urllib.parse

STYLE = """\
body { font: 14px sans-serif; max-width: 46em; margin: 1em auto; padding: 0 1em; line-height: 1.6; }
h1 { font-size: 1.4em; }
h2 { font-size: 1.1em; margin: 1.4em 0 0.2em; }
li { list-style: none; }
ol { padding: 0; }
.description p { margin: 0.3em 0; }
"""


def order(entry):
    """Exercises in the order of the number in their titles, then by name."""
    number = re.search(r"\d+", entry["title"])
    return (int(number.group()) if number else sys.maxsize, entry["name"])


def paragraphs(text):
    parts = [part.strip() for part in re.split(r"\n[ \t\u3000]*\n", text)]
    return "".join(f"<p>{html.escape(part)}</p>\n" for part in parts if part)


def main():
    examples, site = (pathlib.Path(arg) for arg in sys.argv[1:3])
    folder = site / "exercises"
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    entries = []
    for source in sorted(examples.glob("*/assignment.toml")):
        name = source.parent.name
        with source.open("rb") as file:
            data = tomllib.load(file)
        shutil.copyfile(source, folder / f"{name}.toml")
        entries.append({"name": name, "title": data.get("title", name),
                        "description": data.get("description", ""),
                        "text": source.read_text(encoding="utf-8")})
    items = []
    for entry in sorted(entries, key=order):
        link = "../index.html?assignment=" + urllib.parse.quote(f"exercises/{entry['name']}.toml")
        items.append(f'<li id="{html.escape(entry["name"])}">\n'
                     f'<h2><a href="{html.escape(link)}">{html.escape(entry["title"])}</a></h2>\n'
                     f'<div class="description">\n{paragraphs(entry["description"])}</div>\n</li>\n')
    (folder / "exercises.css").write_text(STYLE, encoding="utf-8")
    listed = [{"name": e["name"], "title": e["title"], "text": e["text"]} for e in sorted(entries, key=order)]
    (folder / "exercises.js").write_text(
        "// The exercises' assignments for the class page, made by scripts/exercise-site.py.\n"
        f"self.pelmoraExercises = {json.dumps(listed, ensure_ascii=False, indent=1)};\n", encoding="utf-8")
    (folder / "index.html").write_text(
        '<!DOCTYPE html>\n<html lang="ja">\n<head>\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        '<title>Pelmora 練習問題</title>\n<link rel="stylesheet" href="exercises.css">\n</head>\n'
        '<body>\n<main>\n<h1>練習問題: 機械語のはじめの一歩</h1>\n'
        '<p>課題の名前を選ぶと、Pelmora のページがその課題を開きます。プログラムを書いて、'
        '課題の「確認」で自分で確かめてください。</p>\n'
        '<p>先生へ: クラス全員のファイルは<a href="../class.html">クラスの採点</a>のページで'
        'まとめて採点できます。</p>\n'
        f'<ol>\n{"".join(items)}</ol>\n</main>\n</body>\n</html>\n', encoding="utf-8")


if __name__ == "__main__":
    main()
