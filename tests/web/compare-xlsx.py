"""Compares two spreadsheets cell by cell: the one pelmora-run wrote and the
one the class page made of the same class.

Usage: compare-xlsx.py PELMORA-RUN.xlsx PAGE.xlsx
openpyxl must load both without a warning and find the same sheets, cells,
cell types, bold and wrapped texts, column widths, row heights, frozen
panes, page setup, print titles, page header and footer, and title.
"""

import sys
import warnings

import openpyxl


def load(path):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        book = openpyxl.load_workbook(path)
    if caught:
        sys.exit(f"{path}: " + "; ".join(str(w.message) for w in caught))
    return book


def facts(sheet):
    setup = sheet.page_setup
    return {
        "cells": [[(c.coordinate, c.value, c.data_type, bool(c.font.b), bool(c.alignment.wrap_text),
                    c.alignment.vertical) for c in row if c.value is not None] for row in sheet.iter_rows()],
        "widths": {k: round(d.width, 4) for k, d in sheet.column_dimensions.items()},
        "heights": {k: d.height for k, d in sheet.row_dimensions.items() if d.height},
        "frozen": sheet.freeze_panes,
        # fitToWidth absent means 1.
        "page": (setup.orientation, setup.paperSize, setup.fitToWidth or 1, setup.fitToHeight),
        "titles": sheet.print_title_rows,
        "header": [p.text for p in (sheet.oddHeader.left, sheet.oddHeader.center, sheet.oddHeader.right)],
        "footer": [p.text for p in (sheet.oddFooter.left, sheet.oddFooter.center, sheet.oddFooter.right)],
    }


theirs, ours = load(sys.argv[1]), load(sys.argv[2])
failures = []
if theirs.sheetnames != ours.sheetnames:
    failures.append(f"sheets {theirs.sheetnames} and {ours.sheetnames}")
if theirs.properties.title != ours.properties.title:
    failures.append(f"titles {theirs.properties.title!r} and {ours.properties.title!r}")
for name in theirs.sheetnames:
    if name not in ours.sheetnames:
        continue
    a, b = facts(theirs[name]), facts(ours[name])
    for key in a:
        if a[key] != b[key]:
            failures.append(f"{name} {key}:\n  pelmora-run {a[key]}\n  page        {b[key]}")
if failures:
    sys.exit("\n".join(failures))
