#include "batch/xlsx_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>

#include "core/grading/file_outcome.h"
#include "core/text/file_name_text.h"
#include "core/text/unicode_text.h"

namespace pelmora::batch {
namespace {

constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kMaxCellUnits = 32767;
// 2000-01-01 00:00:00 UTC: any fixed time keeps two runs' files identical.
constexpr time_t kCreated = 946684800;

// The sheet being written, with the cell calls that keep texts as text.
class Sheet {
 public:
  Sheet(lxw_workbook* book, std::string_view name)
      : sheet_(workbook_add_worksheet(book, SheetName(name).c_str())) {}

  void Text(lxw_row_t row, lxw_col_t col, std::string_view text) {
    Check(worksheet_write_string(sheet_, row, col, CellText(text).c_str(), nullptr));
  }
  void Number(lxw_row_t row, lxw_col_t col, double value) {
    Check(worksheet_write_number(sheet_, row, col, value, nullptr));
  }
  // Columns wide enough for a file name or a reason, and the header row
  // (with the first column) kept in view while scrolling.
  void Layout(lxw_col_t columns) {
    if (sheet_ == nullptr) return;
    Check(worksheet_set_column(sheet_, 0, 0, 36, nullptr));
    if (columns > 1) Check(worksheet_set_column(sheet_, 1, columns - 1, 18, nullptr));
    worksheet_freeze_panes(sheet_, 1, 1);
  }
  bool Failed() const { return failed_ || sheet_ == nullptr; }

 private:
  void Check(lxw_error error) { failed_ = failed_ || error != LXW_NO_ERROR; }

  lxw_worksheet* sheet_;
  bool failed_ = false;
};

std::string CaseCell(const CaseResult& result) { return result.Pass ? "正解" : result.Reason; }

void WriteResults(Sheet& sheet, const Assignment& assignment,
                  const std::vector<GradedFile>& files) {
  sheet.Text(0, 0, "ファイル");
  sheet.Text(0, 1, "得点");
  sheet.Text(0, 2, "満点");
  sheet.Text(0, 3, "結果");
  sheet.Layout(static_cast<lxw_col_t>(4 + assignment.Cases.size()));
  for (std::size_t c = 0; c < assignment.Cases.size(); ++c) {
    sheet.Text(0, static_cast<lxw_col_t>(4 + c), assignment.Cases[c].Name);
  }
  for (std::size_t f = 0; f < files.size(); ++f) {
    const auto row = static_cast<lxw_row_t>(f + 1);
    const FileGrade& grade = files[f].Grade;
    sheet.Text(row, 0, FileNameText(files[f].Name));
    sheet.Number(row, 1, static_cast<double>(grade.Points()));
    sheet.Number(row, 2, static_cast<double>(grade.MaxPoints()));
    sheet.Text(row, 3, grade.Reason.empty() ? "採点しました" : grade.Reason);
    for (std::size_t c = 0; c < grade.Cases.size(); ++c) {
      sheet.Text(row, static_cast<lxw_col_t>(4 + c), CaseCell(grade.Cases[c]));
    }
  }
}

void WriteCaseSummary(Sheet& sheet, const Assignment& assignment,
                      const std::vector<GradedFile>& files) {
  sheet.Text(0, 0, "ケース");
  sheet.Text(0, 1, "配点");
  sheet.Text(0, 2, "正解ファイル数");
  sheet.Text(0, 3, "ファイル数");
  sheet.Layout(4);
  for (std::size_t c = 0; c < assignment.Cases.size(); ++c) {
    std::size_t passed = 0;
    for (const GradedFile& file : files) {
      passed += c < file.Grade.Cases.size() && file.Grade.Cases[c].Pass;
    }
    const auto row = static_cast<lxw_row_t>(c + 1);
    sheet.Text(row, 0, assignment.Cases[c].Name);
    sheet.Number(row, 1, static_cast<double>(assignment.Cases[c].Points));
    sheet.Number(row, 2, static_cast<double>(passed));
    sheet.Number(row, 3, static_cast<double>(files.size()));
  }
}

void WriteSimilar(Sheet& sheet, const std::vector<GradedFile>& files,
                  const std::vector<SimilarGroup>& groups) {
  sheet.Text(0, 0, "グループ");
  sheet.Text(0, 1, "ファイル");
  sheet.Text(0, 2, "似ている点");
  sheet.Layout(3);
  lxw_row_t row = 1;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const std::size_t f : groups[g].Files) {
      sheet.Number(row, 0, static_cast<double>(g + 1));
      sheet.Text(row, 1, FileNameText(files[f].Name));
      sheet.Text(row, 2, groups[g].Why);
      ++row;
    }
  }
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

// The sheets written to the file; false when any part failed.
bool WriteWorkbook(const std::string& path, const Assignment& assignment,
                   const std::vector<GradedFile>& files,
                   const std::optional<std::vector<SimilarGroup>>& similar) {
  const LibraryMessagesHidden hidden;
  lxw_workbook* book = workbook_new(path.c_str());
  if (book == nullptr) return false;
  lxw_doc_properties properties{};
  std::string title = CellText(assignment.Title);
  properties.title = title.data();
  properties.created = kCreated;
  workbook_set_properties(book, &properties);

  Sheet results(book, "結果");
  WriteResults(results, assignment, files);
  Sheet summary(book, "ケース別");
  WriteCaseSummary(summary, assignment, files);
  bool sheetFailed = results.Failed() || summary.Failed();
  if (similar) {
    Sheet groups(book, "似ているファイル");
    WriteSimilar(groups, files, *similar);
    sheetFailed = sheetFailed || groups.Failed();
  }
  const lxw_error closed = workbook_close(book);
  return !sheetFailed && closed == LXW_NO_ERROR;
}

// The length in UTF-8 bytes of the character that begins with this byte.
std::size_t CharacterBytes(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

std::string SheetName(std::string_view name) {
  std::u16string wide = Utf8ToUtf16(CellText(name));
  for (char16_t& c : wide) {
    if (std::u16string_view(u"[]:*?/\\").find(c) != std::u16string_view::npos) c = u'_';
  }
  std::string cut;
  std::size_t units = 0;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const bool pair = wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size();
    const std::size_t size = pair ? 2 : 1;
    if (units + size > kMaxSheetName) break;
    cut += Utf16ToUtf8(std::u16string_view(wide).substr(i, size));
    units += size;
    i += size - 1;
  }
  return cut.empty() ? "_" : cut;
}

std::string CellText(std::string_view text) {
  const std::string valid = FileNameText(text);
  std::size_t units = 0;
  for (std::size_t i = 0; i < valid.size();) {
    const std::size_t bytes = CharacterBytes(static_cast<unsigned char>(valid[i]));
    const std::size_t size = bytes == 4 ? 2 : 1;
    if (units + size > kMaxCellUnits) return valid.substr(0, i);
    units += size;
    i += bytes;
  }
  return valid;
}

void WriteXlsxReport(const std::string& path, const Assignment& assignment,
                     const std::vector<GradedFile>& files,
                     const std::optional<std::vector<SimilarGroup>>& similar) {
  const std::string failed = "表計算ファイル「" + FileNameText(path) + "」を書き込めません";
  // Written beside it and renamed over it, so that a failed write keeps the
  // old workbook whole.
  const std::string temporary = MakeTemporaryBeside(path);
  if (temporary.empty()) throw XlsxError(failed);
  if (!WriteWorkbook(temporary, assignment, files, similar) || !Flushed(temporary) ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw XlsxError(failed);
  }
}

}  // namespace pelmora::batch
