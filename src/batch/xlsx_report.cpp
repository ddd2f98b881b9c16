#include "batch/xlsx_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>

#include "core/classwork/workbook_parts.h"
#include "core/text/file_name_text.h"

namespace pelmora::batch {
namespace {

// The cell formats that the workbook's cells ask for, each at the top of its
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

  // The text as the file stores it: the library writes a "_x0041_" of the
  // text, and U+FFFE, as they are, which a spreadsheet would read as "A"
  // and not at all.
  void Text(lxw_row_t row, lxw_col_t col, std::string_view text, lxw_format* format) {
    Check(worksheet_write_string(sheet_, row, col, StoredSheetText(text).c_str(), format));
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

// Standard error leads nowhere while this lives: the library names its own
// failures there in English ("[ERROR] workbook_close(): ..."), and the
// caller names them in Japanese.
class LibraryMessagesHidden {
 public:
  LibraryMessagesHidden() : saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) ::close(nowhere);
  }
  LibraryMessagesHidden(const LibraryMessagesHidden&) = delete;
  LibraryMessagesHidden& operator=(const LibraryMessagesHidden&) = delete;
  ~LibraryMessagesHidden() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

// A new file beside the workbook, of the old workbook's mode, or of the mode
// a new file gets; its name, or empty when none can be made.
std::string MakeTemporaryBeside(const std::string& path) {
  std::string name = path + ".pelmora-XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return {};
  struct stat old {};
  mode_t mode = 0;
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const bool made = ::fchmod(fd, mode) == 0;
  ::close(fd);
  if (made) return name;
  ::unlink(name.c_str());
  return {};
}

// The file's bytes on the disk before it replaces another.
bool Flushed(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  return flushed;
}

// The described sheets written to the file; false when any part failed.
bool WriteWorkbook(const std::string& path, const Workbook& described) {
  const LibraryMessagesHidden hidden;
  lxw_workbook* book = workbook_new(path.c_str());
  if (book == nullptr) return false;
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
  return !sheetFailed && closed == LXW_NO_ERROR;
}

}  // namespace

void WriteXlsxReport(const std::string& path, const Workbook& described) {
  const std::string failed = "表計算ファイル「" + FileNameText(path) + "」を書き込めません";
  // Written beside it and renamed over it, so that a failed write keeps the
  // old workbook whole.
  const std::string temporary = MakeTemporaryBeside(path);
  if (temporary.empty()) throw XlsxError(failed);
  if (!WriteWorkbook(temporary, described) || !Flushed(temporary) ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw XlsxError(failed);
  }
}

}  // namespace pelmora::batch
