// The graded class as a workbook, described once as data: its sheets, every
// cell with its type, the column widths, the page setup and the document's
// properties. pelmora-run renders it with libxlsxwriter; the page can pack
// the same description. Texts stay texts and numbers numbers, so that no
// case name, label or file name becomes a date, a number or a formula, and
// the same class gives the same description.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/classwork/class_file.h"
#include "core/classwork/similar_files.h"
#include "core/grading/assignment.h"

namespace pelmora {

enum class CellType { Empty, Text, Number };

// Every cell stands at the top of its row, so that a row's texts line up
// when one of them wraps.
struct WorkbookCell {
  CellType Type = CellType::Empty;
  std::string Text;   // for a text: valid UTF-8 of at most 32,767 UTF-16 units
  double Number = 0;  // for a number
  bool Bold = false;  // the header row's cells
  bool Wrap = false;  // wrapped within its column's width
};

// How a sheet prints: A4 (paper 9 of the spreadsheet's codes) in landscape,
// scaled to one page wide and as many tall as it takes, its header rows
// repeated on each page, and a page header and footer in the spreadsheet's
// codes (&L, &C, &R sections; &D the print date, &A the sheet's name, &P and
// &N the page and the pages), so that the file itself holds no date.
struct PageSetup {
  bool Landscape = true;
  int Paper = 9;
  int FitWidth = 1;
  int FitHeight = 0;  // 0: as many as it takes
  std::size_t RepeatRows = 1;
  std::string Header;
  std::string Footer;
};

struct WorkbookSheet {
  std::string Name;  // as spreadsheets allow it (SheetName)
  std::vector<std::vector<WorkbookCell>> Rows;
  std::vector<double> ColumnWidths;  // in characters of the default font
  // In points, for each row: 0 keeps the default height; a row with wrapped
  // texts is as tall as its lines, since a spreadsheet program may not
  // measure them when it opens the file.
  std::vector<double> RowHeights;
  std::size_t FrozenRows = 1;  // kept in view while scrolling
  std::size_t FrozenColumns = 1;
  PageSetup Page;
};

struct WorkbookProperties {
  std::string Title;  // PropertyText
  // 2000-01-01 00:00:00 UTC: a fixed time keeps two runs' files identical.
  std::int64_t Created = 946684800;
};

struct Workbook {
  WorkbookProperties Properties;
  std::vector<WorkbookSheet> Sheets;
};

// Sheets 結果 (a row per file, a column per case), ケース別 (the summary per
// case) and, when similar is given, 似ているファイル (each group's files; a
// model's group names the model from modelNames).
Workbook DescribeClassWorkbook(const Assignment& assignment, const std::vector<ClassFile>& files,
                               const std::optional<std::vector<SimilarGroup>>& similar,
                               const std::vector<std::string>& modelNames = {});

// At most 31 characters, none of []:*?/\, no control character and neither
// U+FFFE nor U+FFFF (each becomes "_"), not empty.
std::string SheetName(std::string_view name);

// Valid UTF-8 of at most 32,767 UTF-16 units, cut at a character's start.
std::string CellText(std::string_view text);

// The text's width in characters of the default font: a wide (East Asian)
// character counts two.
std::size_t TextColumns(std::string_view utf8);

// The title for the page header: in &L, with every "&" doubled (but one
// before "G" or "[Picture]", which becomes the full-width "＆"), control
// characters as blanks and U+FFFE and U+FFFF as U+FFFD, cut so that the header stays within the 255
// characters that spreadsheets take.
std::string PageHeader(std::string_view title);

// The document's title: valid UTF-8 as CellText, with each control
// character as a blank and U+FFFE and U+FFFF, which XML cannot hold, as
// U+FFFD.
std::string PropertyText(std::string_view text);

}  // namespace pelmora
