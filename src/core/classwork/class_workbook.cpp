#include "core/classwork/class_workbook.h"

#include <algorithm>

#include "core/text/file_name_text.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kMaxCellUnits = 32767;
constexpr std::size_t kMaxHeaderBytes = 255;

// Widths, in characters: a landscape A4 page holds about 140 at full size, so
// the sheet's columns share about 180 and print at about three quarters. A
// text column keeps at least kNarrowest and at most kWidest; a longer text
// wraps within it.
constexpr std::size_t kPrintedColumns = 180;
constexpr std::size_t kNarrowest = 14;
constexpr std::size_t kWidest = 60;
constexpr std::size_t kPadding = 2;
constexpr std::size_t kNumberColumns = 6;
constexpr double kLinePoints = 15;  // the default row's height, one line of the default font

// The length in UTF-8 bytes of the character that begins with this byte.
std::size_t CharacterBytes(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x1F300;
}

WorkbookCell Text(std::string_view text, bool bold = false) {
  WorkbookCell cell;
  cell.Type = CellType::Text;
  cell.Text = CellText(text);
  cell.Bold = bold;
  return cell;
}

WorkbookCell Number(double value) {
  WorkbookCell cell;
  cell.Type = CellType::Number;
  cell.Number = value;
  return cell;
}

std::vector<WorkbookCell> HeaderRow(const std::vector<std::string_view>& names) {
  std::vector<WorkbookCell> row;
  for (const std::string_view name : names) row.push_back(Text(name, true));
  return row;
}

std::size_t CellColumns(const WorkbookCell& cell) {
  switch (cell.Type) {
    case CellType::Text:
      return TextColumns(cell.Text);
    case CellType::Number:
      return std::to_string(static_cast<std::int64_t>(cell.Number)).size();
    case CellType::Empty:
      return 0;
  }
  return 0;
}

// Each column as wide as its widest cell; text columns (those with a text
// below the header, the first aside) share what is left of the printed
// width with a common cap, and wrap what is wider.
void SizeColumns(WorkbookSheet& sheet) {
  std::size_t columns = 0;
  for (const auto& row : sheet.Rows) columns = std::max(columns, row.size());
  std::vector<std::size_t> natural(columns, kNumberColumns);
  std::vector<bool> text(columns, false);
  for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
    for (std::size_t c = 0; c < sheet.Rows[r].size(); ++c) {
      const WorkbookCell& cell = sheet.Rows[r][c];
      natural[c] = std::max(natural[c], CellColumns(cell) + kPadding);
      // The first column names the row (a file, a case, a group): it keeps
      // its width, up to the widest, and the others share what is left.
      if (r > 0 && c > 0 && cell.Type == CellType::Text) text[c] = true;
    }
  }
  if (columns > 0) natural[0] = std::min(natural[0], kWidest);
  std::size_t fixed = 0;
  std::size_t texts = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    if (text[c]) {
      ++texts;
    } else {
      fixed += natural[c];
    }
  }
  // The widest cap under which the text columns fit beside the others.
  std::size_t cap = kWidest;
  const auto used = [&](std::size_t limit) {
    std::size_t sum = fixed;
    for (std::size_t c = 0; c < columns; ++c) {
      if (text[c]) sum += std::min(natural[c], limit);
    }
    return sum;
  };
  while (cap > kNarrowest && texts != 0 && used(cap) > kPrintedColumns) --cap;
  sheet.ColumnWidths.clear();
  sheet.RowHeights.assign(sheet.Rows.size(), 0);
  for (std::size_t c = 0; c < columns; ++c) {
    const std::size_t width = text[c] ? std::min(natural[c], cap) : natural[c];
    sheet.ColumnWidths.push_back(static_cast<double>(width));
    for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
      auto& row = sheet.Rows[r];
      if (c >= row.size() || row[c].Type != CellType::Text) continue;
      const std::size_t needed = TextColumns(row[c].Text) + kPadding;
      if (needed <= width) continue;
      row[c].Wrap = true;
      // A line holds about the width less its padding.
      const std::size_t perLine = width > kPadding ? width - kPadding : 1;
      const std::size_t lines = (TextColumns(row[c].Text) + perLine - 1) / perLine;
      sheet.RowHeights[r] = std::max(sheet.RowHeights[r], kLinePoints * static_cast<double>(lines));
    }
  }
}

WorkbookSheet NewSheet(std::string_view name, std::string_view title) {
  WorkbookSheet sheet;
  sheet.Name = SheetName(name);
  sheet.Page.Header = PageHeader(title) + "&C&A&R&D";
  sheet.Page.Footer = "&C&P / &N";
  return sheet;
}

std::string CaseCell(const CaseResult& result) {
  return result.Pass ? std::string(CaseVerdictText(true)) : result.Reason;
}

WorkbookSheet ResultsSheet(const Assignment& assignment, const std::vector<ClassFile>& files) {
  WorkbookSheet sheet = NewSheet("結果", assignment.Title);
  std::vector<std::string_view> header = {"ファイル", "得点", "満点", "合格ケース", "結果"};
  for (const AssignmentCase& entry : assignment.Cases) header.push_back(entry.Name);
  sheet.Rows.push_back(HeaderRow(header));
  for (const ClassFile& file : files) {
    const FileGrade& grade = file.Grade;
    std::vector<WorkbookCell> row = {
        Text(FileNameText(file.Path)), Number(static_cast<double>(grade.Points())),
        Number(static_cast<double>(grade.MaxPoints())), Number(static_cast<double>(grade.Passed())),
        Text(grade.Reason.empty() ? "採点しました" : grade.Reason)};
    for (const CaseResult& result : grade.Cases) row.push_back(Text(CaseCell(result)));
    sheet.Rows.push_back(std::move(row));
  }
  return sheet;
}

WorkbookSheet CaseSheet(const Assignment& assignment, const std::vector<ClassFile>& files) {
  WorkbookSheet sheet = NewSheet("ケース別", assignment.Title);
  sheet.Rows.push_back(HeaderRow({"ケース", "配点", "合格ファイル数", "ファイル数"}));
  ClassSummary summary;
  for (const ClassFile& file : files) summary.Add(file.Grade);
  for (std::size_t c = 0; c < assignment.Cases.size(); ++c) {
    const std::size_t passed = c < summary.CasePasses.size() ? summary.CasePasses[c] : 0;
    sheet.Rows.push_back(
        {Text(assignment.Cases[c].Name), Number(static_cast<double>(assignment.Cases[c].Points)),
         Number(static_cast<double>(passed)), Number(static_cast<double>(files.size()))});
  }
  return sheet;
}

WorkbookSheet SimilarSheet(const Assignment& assignment, const std::vector<ClassFile>& files,
                           const std::vector<SimilarGroup>& groups,
                           const std::vector<std::string>& modelNames) {
  WorkbookSheet sheet = NewSheet("似ているファイル", assignment.Title);
  sheet.Rows.push_back(HeaderRow({"グループ", "種類", "ファイル", "得点", "模範解答"}));
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const std::size_t f : groups[g].Files) {
      std::vector<WorkbookCell> row = {
          Number(static_cast<double>(g + 1)), Text(SimilarKindText(groups[g].Kind)),
          Text(FileNameText(files[f].Path)), Number(static_cast<double>(files[f].Grade.Points()))};
      if (groups[g].Model) row.push_back(Text(FileNameText(modelNames[*groups[g].Model])));
      sheet.Rows.push_back(std::move(row));
    }
  }
  return sheet;
}

}  // namespace

Workbook DescribeClassWorkbook(const Assignment& assignment, const std::vector<ClassFile>& files,
                               const std::optional<std::vector<SimilarGroup>>& similar,
                               const std::vector<std::string>& modelNames) {
  Workbook book;
  book.Properties.Title = PropertyText(assignment.Title);
  book.Sheets.push_back(ResultsSheet(assignment, files));
  book.Sheets.push_back(CaseSheet(assignment, files));
  if (similar) book.Sheets.push_back(SimilarSheet(assignment, files, *similar, modelNames));
  for (WorkbookSheet& sheet : book.Sheets) SizeColumns(sheet);
  return book;
}

std::string SheetName(std::string_view name) {
  std::u16string wide = Utf8ToUtf16(CellText(name));
  for (char16_t& c : wide) {
    if (std::u16string_view(u"[]:*?/\\").find(c) != std::u16string_view::npos || c < 0x20 ||
        c == 0x7F || c >= 0xFFFE) {
      c = u'_';
    }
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

std::size_t TextColumns(std::string_view utf8) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t bytes = std::min(CharacterBytes(lead), utf8.size() - i);
    char32_t c = bytes == 1 ? lead : lead & (0x7F >> bytes);
    for (std::size_t k = 1; k < bytes; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    columns += IsWide(c) ? 2 : 1;
    i += bytes;
  }
  return columns;
}

std::string PageHeader(std::string_view title) {
  // The rest of the header ("&C&A&R&D") takes eight.
  constexpr std::size_t kRoom = kMaxHeaderBytes - 8;
  const std::string valid = CellText(title);
  std::string header = "&L";
  for (std::size_t i = 0; i < valid.size();) {
    const std::size_t bytes = CharacterBytes(static_cast<unsigned char>(valid[i]));
    std::string piece = valid.substr(i, bytes);
    if (piece == "&") {
      // "&&" is the title's "&"; before "G" or "[Picture]" libxlsxwriter
      // reads it as a picture's place and fails (Debian's 1.1.4 even frees
      // the header twice), so that one is the full-width "＆".
      const std::string_view rest = std::string_view(valid).substr(i + 1);
      piece = rest.starts_with("G") || rest.starts_with("[Picture]") ? "＆" : "&&";
    }
    if (piece.size() == 1 && (static_cast<unsigned char>(piece[0]) < 0x20 || piece[0] == 0x7F)) {
      piece = " ";
    }
    // XML holds no U+FFFE or U+FFFF, and a header no escape for them.
    if (piece == "\uFFFE" || piece == "\uFFFF") piece = "\uFFFD";
    if (header.size() + piece.size() > kRoom) break;
    header += piece;
    i += bytes;
  }
  return header;
}

std::string PropertyText(std::string_view text) {
  std::u16string wide = Utf8ToUtf16(CellText(text));
  for (char16_t& c : wide) {
    if (c < 0x20 || c == 0x7F) c = u' ';
    if (c >= 0xFFFE) c = u'\uFFFD';
  }
  return Utf16ToUtf8(wide);
}

}  // namespace pelmora
