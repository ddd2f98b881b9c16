"""Grades one class both ways and compares the spreadsheets cell by cell.

Usage: compare_workbook_parts.py PELMORA-RUN PARTS-WRITER OUTPUT_DIR ARG...
pelmora-run --xlsx writes one with libxlsxwriter; the parts writer writes the
core's parts, which this packs as the page does. openpyxl must load both
without a warning and find the same sheets, cells, cell types, formats,
column widths, row heights, frozen panes, page setup and title.
"""

import os
import shutil
import subprocess
import sys
import warnings
import zipfile

import openpyxl

program, writer, output_dir, args = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
theirs = os.path.join(output_dir, "compare-run.xlsx")
ours = os.path.join(output_dir, "compare-parts.xlsx")
parts = os.path.join(output_dir, "compare-parts")
shutil.rmtree(parts, ignore_errors=True)
os.makedirs(parts)
os.makedirs(output_dir, exist_ok=True)
subprocess.run([program, *args, "--xlsx", theirs], stdout=subprocess.DEVNULL, check=False)
subprocess.run([writer, parts, *args], check=True)
names = []
for folder, _, files in os.walk(parts):
    names += [os.path.relpath(os.path.join(folder, f), parts) for f in files]
# The content types first, as a package's readers expect.
names.sort(key=lambda n: (n != "[Content_Types].xml", n))
with zipfile.ZipFile(ours, "w", zipfile.ZIP_DEFLATED) as packed:
    for name in names:
        packed.write(os.path.join(parts, name), name)


def load(path):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        book = openpyxl.load_workbook(path)
    if caught:
        sys.exit(f"{path}: " + "; ".join(str(w.message) for w in caught))
    return book


def sheet_facts(sheet):
    setup = sheet.page_setup
    cells = [
        [(c.coordinate, c.value, c.data_type, bool(c.font.b), bool(c.alignment.wrap_text),
          c.alignment.vertical) for c in row if c.value is not None]
        for row in sheet.iter_rows()
    ]
    return {
        "cells": cells,
        "widths": {k: round(d.width, 4) for k, d in sheet.column_dimensions.items()},
        "heights": {k: d.height for k, d in sheet.row_dimensions.items() if d.height},
        "frozen": sheet.freeze_panes,
        "page": (setup.orientation, int(setup.paperSize), sheet.sheet_properties.pageSetUpPr.fitToPage,
                 int(setup.fitToWidth or 1), int(setup.fitToHeight)),
        "titles": sheet.print_title_rows,
        "header": [(p.text) for p in (sheet.oddHeader.left, sheet.oddHeader.center, sheet.oddHeader.right)],
        "footer": [(p.text) for p in (sheet.oddFooter.left, sheet.oddFooter.center, sheet.oddFooter.right)],
    }


a, b = load(theirs), load(ours)
failures = []
if a.sheetnames != b.sheetnames:
    failures.append(f"sheets {a.sheetnames} and {b.sheetnames}")
if a.properties.title != b.properties.title:
    failures.append(f"titles {a.properties.title!r} and {b.properties.title!r}")
for book, side in ((a, "pelmora-run"), (b, "parts")):
    for sheet in book:
        formulas = [c.coordinate for row in sheet.iter_rows() for c in row if c.data_type == "f"]
        if formulas:
            failures.append(f"{side} {sheet.title}: formulas in {formulas}")
for name in a.sheetnames:
    if name not in b.sheetnames:
        continue
    facts_a, facts_b = sheet_facts(a[name]), sheet_facts(b[name])
    for key, value in facts_a.items():
        if value != facts_b[key]:
            failures.append(f"{name} {key}:\n  pelmora-run {value}\n  parts       {facts_b[key]}")
if failures:
    sys.exit("\n".join(failures))
