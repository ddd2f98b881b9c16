"""Runs pelmora-run --xlsx twice on one class and reads the spreadsheet back.

Usage: check_xlsx.py PROGRAM OUTPUT_DIR ARG...
Each text cell must be text (no case name becomes a date, a number or a
formula), each score a number, and the two runs must give the same bytes.
"""

import subprocess
import sys

import openpyxl

program, output_dir, args = sys.argv[1], sys.argv[2], sys.argv[3:]
paths = [f"{output_dir}/class-{run}.xlsx" for run in (1, 2)]
for path in paths:
    subprocess.run([program, *args, "--xlsx", path], stdout=subprocess.DEVNULL, check=False)
with open(paths[0], "rb") as first, open(paths[1], "rb") as second:
    assert first.read() == second.read(), "two runs gave different spreadsheets"

book = openpyxl.load_workbook(paths[0])
failures = []


def expect(sheet, rows):
    """Each row: the cells as (value, type); 's' text, 'n' number."""
    cells = [[(c.value, c.data_type) for c in row] for row in book[sheet].iter_rows()]
    if cells != rows:
        failures.append(f"{sheet}:\n  got      {cells}\n  expected {rows}")


def text(value):
    return (value, "s")


def number(value):
    return (value, "n")


cases = ["2-3", "0012", "1e5", "=1+1"]
expect(
    "結果",
    [
        [text("ファイル"), text("得点"), text("満点"), text("合格ケース"), text("結果")]
        + [text(c) for c in cases],
        [text("examples/sum/model.pel"), number(4), number(5), number(3), text("採点しました"),
         text("合格"), text("合格"), text("合格"), text("Sum は 2、期待値は 3")],
        [text("tests/batch/class/renamed.pel"), number(0), number(5), number(0),
         text("採点しました")]
        + [text("ラベル A がありません; ラベル B がありません")] * 4,
        [text("tests/batch/grading/asm_error.pel"), number(0), number(5), number(0)]
        + [text("アセンブルエラー: Xはありません : 1")] * 5,
        [text("tests/batch/class/=1+1.pel"), number(4), number(5), number(3), text("採点しました"),
         text("合格"), text("合格"), text("合格"), text("Sum は 2、期待値は 3")],
    ],
)
expect(
    "ケース別",
    [
        [text("ケース"), text("配点"), text("合格ファイル数"), text("ファイル数")],
        [text("2-3"), number(1), number(2), number(4)],
        [text("0012"), number(2), number(2), number(4)],
        [text("1e5"), number(1), number(2), number(4)],
        [text("=1+1"), number(1), number(0), number(4)],
    ],
)
# The sum model carries a note after its stop, so it is alike to the
# renamed copy by its memory image.
alike = "アセンブルしたメモリーの内容が同じ"
expect(
    "似ているファイル",
    [
        [text("グループ"), text("ファイル"), text("似ている点")],
        [number(1), text("examples/sum/model.pel"), text(alike)],
        [number(1), text("tests/batch/class/renamed.pel"), text(alike)],
        [number(1), text("tests/batch/class/=1+1.pel"), text(alike)],
    ],
)
if book.properties.title != "=課題":
    failures.append(f"title {book.properties.title!r}")
if failures:
    sys.exit("\n".join(failures))
