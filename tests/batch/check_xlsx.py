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


empty = (None, "n")  # openpyxl's type for a cell that holds nothing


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
# The renamed copy and =1+1.pel are alike by their sources; the sum model,
# whose stop carries a note, joins them by its memory image.
source = "ラベル名と空白のほかはソースが同じ"
image = "アセンブルしたメモリーの内容が同じ"
expect(
    "似ているファイル",
    [
        [text("グループ"), text("種類"), text("ファイル"), text("得点"), text("模範解答")],
        [number(1), text(source), text("tests/batch/class/renamed.pel"), number(0), empty],
        [number(1), text(source), text("tests/batch/class/=1+1.pel"), number(4), empty],
        [number(2), text(image), text("examples/sum/model.pel"), number(4), empty],
        [number(2), text(image), text("tests/batch/class/renamed.pel"), number(0), empty],
        [number(2), text(image), text("tests/batch/class/=1+1.pel"), number(4), empty],
    ],
)

# Every sheet prints on landscape A4, one page wide, its header row on each
# page, the title and the print date's field in the page header; the header
# row is bold, and the columns are sized to their content up to a limit,
# with a longer text wrapped.
for sheet in book:
    setup = sheet.page_setup
    printed = (
        setup.orientation,
        setup.paperSize,
        sheet.sheet_properties.pageSetUpPr.fitToPage,
        setup.fitToWidth in (None, 1),  # 1 is the default, which the file may leave out
        setup.fitToHeight,
        sheet.print_title_rows,
        sheet.oddHeader.left.text,
        sheet.oddHeader.right.text,
        sheet.freeze_panes,
    )
    wanted = ("landscape", 9, True, True, 0, "$1:$1", "=課題", "&D", "B2")
    if printed != wanted:
        failures.append(f"{sheet.title} prints as {printed}, expected {wanted}")
    if not all(cell.font.b for cell in sheet[1]):
        failures.append(f"{sheet.title}: the header row is not bold")
    for letter, column in sheet.column_dimensions.items():
        if not 6 <= column.width <= 61:
            failures.append(f"{sheet.title}: column {letter} is {column.width} wide")
results = book["結果"]
reason = results.cell(row=3, column=6)
if not (reason.alignment.wrap_text and results.column_dimensions["F"].width < 46):
    failures.append(f"the long reason {reason.value!r} is not wrapped in a narrower column")
if results.cell(row=2, column=2).alignment.wrap_text:
    failures.append("a number is wrapped")
# A row with a wrapped text is as tall as its lines, every cell at its top,
# since a spreadsheet program may not measure it when it opens the file.
if not (results.row_dimensions[3].height or 0) > 15:
    failures.append(f"the row of a wrapped reason is {results.row_dimensions[3].height} tall")
if results.cell(row=3, column=1).alignment.vertical != "top":
    failures.append("the file's name is not at the top of its row")
if book.properties.title != "=課題":
    failures.append(f"title {book.properties.title!r}")
if failures:
    sys.exit("\n".join(failures))
