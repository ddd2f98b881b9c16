// The workbook (class_workbook.h) as the parts of an .xlsx file: the XML
// texts that, packed into a zip under their names, make the spreadsheet.
// Written from the workbook alone, with no clock and no toolkit, so that the
// same class gives the same bytes; the page packs them into the file it
// offers, and pelmora-run's libxlsxwriter file holds the same cells, types,
// widths and page setup.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/classwork/class_workbook.h"

namespace pelmora {

struct WorkbookPart {
  std::string Name;   // its path in the zip: "xl/worksheets/sheet1.xml"
  std::string Bytes;  // UTF-8 XML
};

// The most rows and columns a sheet holds.
inline constexpr std::size_t kMaxSheetRows = 1048576;
inline constexpr std::size_t kMaxSheetColumns = 16384;

// The parts, "[Content_Types].xml" first: the package's and the document's
// relations and properties, the workbook with each sheet's print titles,
// its styles, the shared strings and a part per sheet. Nothing when a sheet
// holds more rows or columns than a spreadsheet does.
std::optional<std::vector<WorkbookPart>> WriteWorkbookParts(const Workbook& book);

// A cell's or a page header's text as a spreadsheet file stores it, before
// XML's own escapes: each control character but tab and line feed, and
// U+FFFE and U+FFFF, which XML cannot hold, as _xHHHH_, which spreadsheets
// read back as the character; and a "_xHHHH_" of the text itself with its
// "_" as _x005F_, so that it reads back as written.
std::string StoredSheetText(std::string_view text);

// A column's width as stored: the characters of the default font (Calibri
// 11, digits 7 pixels wide) with the 5 pixels of padding that a
// spreadsheet adds, in 256ths of a character.
double StoredColumnWidth(double characters);

// The name of the cell at this row and column, both from 0: "A1", "AB12".
std::string CellName(std::size_t row, std::size_t column);

}  // namespace pelmora
