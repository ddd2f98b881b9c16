#include "batch/xlsx_report.h"

#include <xlsxwriter.h>

#include <fstream>

#include "core/text/file_name_text.h"

namespace pelmora::batch {
namespace {

// The cell formats that the description asks for, each at the top of its
// cell: plain, bold for the header row, wrapped for long texts.
class Formats {
 public:
  explicit Formats(lxw_workbook* book)
      : plain_(Add(book, false, false)),
        bold_(Add(book, true, false)),
        wrap_(Add(book, false, true)),
        boldWrap_(Add(book, true, true)) {}
  lxw_format* For(const WorkbookCell& cell) const {
    if (cell.Bold) return cell.Wrap ? boldWrap_ : bold_;
    return cell.Wrap ? wrap_ : plain_;
  }

 private:
  static lxw_format* Add(lxw_workbook* book, bool bold, bool wrap) {
    lxw_format* format = workbook_add_format(book);
    if (bold) format_set_bold(format);
    if (wrap) format_set_text_wrap(format);
    format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    return format;
  }

  lxw_format* plain_;
  lxw_format* bold_;
  lxw_format* wrap_;
  lxw_format* boldWrap_;
};

// The sheet being written, with the cell calls that keep texts as text.
class Sheet {
 public:
  Sheet(lxw_workbook* book, std::string_view name)
      : sheet_(workbook_add_worksheet(book, std::string(name).c_str())) {}

  void Text(lxw_row_t row, lxw_col_t col, std::string_view text, lxw_format* format) {
    Check(worksheet_write_string(sheet_, row, col, std::string(text).c_str(), format));
  }
  void Number(lxw_row_t row, lxw_col_t col, double value, lxw_format* format) {
    Check(worksheet_write_number(sheet_, row, col, value, format));
  }
  // The columns' widths, the rows' heights and the rows and columns kept in
  // view while scrolling.
  void Layout(const WorkbookSheet& described) {
    for (std::size_t c = 0; c < described.ColumnWidths.size(); ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      Check(worksheet_set_column(sheet_, col, col, described.ColumnWidths[c], nullptr));
    }
    for (std::size_t r = 0; r < described.RowHeights.size(); ++r) {
      if (described.RowHeights[r] > 0) {
        Check(
            worksheet_set_row(sheet_, static_cast<lxw_row_t>(r), described.RowHeights[r], nullptr));
      }
    }
    worksheet_freeze_panes(sheet_, static_cast<lxw_row_t>(described.FrozenRows),
                           static_cast<lxw_col_t>(described.FrozenColumns));
  }
  void Page(const PageSetup& page) {
    if (page.Landscape) worksheet_set_landscape(sheet_);
    worksheet_set_paper(sheet_, static_cast<uint8_t>(page.Paper));
    worksheet_fit_to_pages(sheet_, static_cast<uint16_t>(page.FitWidth),
                           static_cast<uint16_t>(page.FitHeight));
    if (page.RepeatRows > 0) {
      Check(worksheet_repeat_rows(sheet_, 0, static_cast<lxw_row_t>(page.RepeatRows - 1)));
    }
    Check(worksheet_set_header(sheet_, page.Header.c_str()));
    Check(worksheet_set_footer(sheet_, page.Footer.c_str()));
  }
  bool Failed() const { return failed_ || sheet_ == nullptr; }

 private:
  void Check(lxw_error error) { failed_ = failed_ || error != LXW_NO_ERROR; }

  lxw_worksheet* sheet_;
  bool failed_ = false;
};

// Returns false when a cell or a setting was refused.
bool WriteSheet(lxw_workbook* book, const Formats& formats, const WorkbookSheet& described) {
  Sheet sheet(book, described.Name);
  if (sheet.Failed()) return false;
  sheet.Layout(described);
  sheet.Page(described.Page);
  for (std::size_t r = 0; r < described.Rows.size(); ++r) {
    for (std::size_t c = 0; c < described.Rows[r].size(); ++c) {
      const WorkbookCell& cell = described.Rows[r][c];
      const auto row = static_cast<lxw_row_t>(r);
      const auto col = static_cast<lxw_col_t>(c);
      if (cell.Type == CellType::Text) {
        sheet.Text(row, col, cell.Text, formats.For(cell));
      } else if (cell.Type == CellType::Number) {
        sheet.Number(row, col, cell.Number, formats.For(cell));
      }
    }
  }
  return !sheet.Failed();
}

}  // namespace

void WriteXlsxReport(const std::string& path, const Workbook& described) {
  const std::string failed = "表計算ファイル「" + FileNameText(path) + "」を書き込めません";
  // The library names its own failures on standard error in English; a file
  // that cannot be made is found here first, so that only ours is shown.
  if (!std::ofstream(path, std::ios::binary | std::ios::trunc)) throw XlsxError(failed);
  lxw_workbook* book = workbook_new(path.c_str());
  if (book == nullptr) throw XlsxError(failed);
  lxw_doc_properties properties{};
  std::string title = described.Properties.Title;
  properties.title = title.data();
  properties.created = static_cast<time_t>(described.Properties.Created);
  workbook_set_properties(book, &properties);

  const Formats formats(book);
  bool sheetFailed = false;
  for (const WorkbookSheet& sheet : described.Sheets) {
    sheetFailed = !WriteSheet(book, formats, sheet) || sheetFailed;
  }
  const lxw_error closed = workbook_close(book);
  if (sheetFailed || closed != LXW_NO_ERROR) {
    throw XlsxError(failed);
  }
}

}  // namespace pelmora::batch
