/*
 * Tests the spreadsheet parts written for a graded class. It covers how cell texts are stored with
 * _xHHHH_ escapes, cell names and stored column widths. It checks that markup characters from the
 * assignment and file names come out as entities in the XML parts, and that the same class gives
 * the same bytes on each write. A sheet beyond the row or column limit makes the write fail and
 * give no parts.
 */
#include "core/classwork/workbook_parts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/classwork/graded_class.h"
#include "core/grading/assignment.h"

namespace pelmora {
namespace {

TEST(WorkbookPartsTest, StoredTextsReadBackAsWritten) {
  // Control characters other than tab and newline become _xHHHH_, and so do U+FFFE and U+FFFF. A
  // complete escape already in the text has its leading "_" stored as _x005F_. Forms that are
  // short, non-hex or unclosed are stored as they are, and formulas such as "=1+1" stay plain
  // text.
  const std::pair<std::string, std::string> rows[] = {
      {"=1+1", "=1+1"},
      {"@SUM(A1)", "@SUM(A1)"},
      {"一\t二\n三", "一\t二\n三"},
      {"a\x01"
       "b\rc\x1B",
       "a_x0001_b_x000D_c_x001B_"},
      // A text's own escape keeps its "_" as an escape, so it does not read
      // back as "A".
      {"_x0041_", "_x005F_x0041_"},
      {"__x00ff_x", "__x005F_x00ff_x"},
      {"_x004_ _xZZZZ_ _x0041", "_x004_ _xZZZZ_ _x0041"},
      {"\uFFFE\uFFFF\uFFFD", "_xFFFE__xFFFF_\uFFFD"},
  };
  for (const auto& [text, stored] : rows) EXPECT_EQ(StoredSheetText(text), stored) << text;
}

TEST(WorkbookPartsTest, CellNamesAndWidths) {
  // Columns count from 0 and are named in base 26 with no zero digit, so 25 is Z, 26 is AA, 701 is
  // ZZ and 702 is AAA; rows are named from 1.
  const std::tuple<std::size_t, std::size_t, std::string> names[] = {
      {0, 0, "A1"},    {1, 25, "Z2"},    {9, 26, "AA10"},
      {0, 701, "ZZ1"}, {0, 702, "AAA1"}, {1048575, 16383, "XFD1048576"},
  };
  for (const auto& [row, column, name] : names) EXPECT_EQ(CellName(row, column), name);
  // Pixels of 7 per character and 5 of padding, in 256ths of a character.
  EXPECT_DOUBLE_EQ(StoredColumnWidth(16), 16.7109375);
  // Worked: 16 characters is 117 pixels, 117/7 = 16.714..., which is cut to 4278/256 = 16.7109375.
  // Below one character the padding scales too: 0.5 is 6 pixels, 6/7 cut to 219/256 = 0.85546875.
  EXPECT_DOUBLE_EQ(StoredColumnWidth(6), 6.7109375);
  EXPECT_DOUBLE_EQ(StoredColumnWidth(0.5), 0.85546875);
  EXPECT_DOUBLE_EQ(StoredColumnWidth(0), 0);
}

// On a missing name the test is marked failed without stopping. A static empty string is returned
// so the caller's find calls still have something to search.
const std::string& PartText(const std::vector<WorkbookPart>& parts, std::string_view name) {
  for (const WorkbookPart& part : parts) {
    if (part.Name == name) return part.Bytes;
  }
  static const std::string none;
  ADD_FAILURE() << "no part " << name;
  return none;
}

TEST(WorkbookPartsTest, PartsHoldTheClassAndNoMarkup) {
  // The title, a case name and the file name hold <, > and &, so each must appear as entities in
  // the XML parts.
  GradedClass graded(ParseAssignment(
      "title = \"<課題> & 1\"\n[[case]]\nname = \"</t><t>\"\nexpect = { Sum = 5 }\n", "t.toml"));
  graded.Grade("a&b<c>.pel", u"    stop\r\nSum 5\r\n");
  const auto parts = WriteWorkbookParts(graded.DescribeWorkbook(true));
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->front().Name, "[Content_Types].xml");
  const std::string& strings = PartText(*parts, "xl/sharedStrings.xml");
  EXPECT_NE(strings.find("<t>&lt;/t&gt;&lt;t&gt;</t>"), std::string::npos) << strings;
  EXPECT_NE(strings.find("<t>a&amp;b&lt;c&gt;.pel</t>"), std::string::npos) << strings;
  EXPECT_NE(PartText(*parts, "docProps/core.xml").find("<dc:title>&lt;課題&gt; &amp; 1</dc:title>"),
            std::string::npos);
  // localSheetId counts from 0, so the third sheet repeats its first row on each printed page.
  EXPECT_NE(PartText(*parts, "xl/workbook.xml")
                .find("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"2\">"
                      "'似ているファイル'!$1:$1</definedName>"),
            std::string::npos);
  // The same class gives the same bytes.
  const auto again = WriteWorkbookParts(graded.DescribeWorkbook(true));
  ASSERT_TRUE(again);
  // The comparison goes index by index, so both writes must list the parts in the same order.
  for (std::size_t i = 0; i < parts->size(); ++i) EXPECT_EQ((*parts)[i].Bytes, (*again)[i].Bytes);
}

TEST(WorkbookPartsTest, SheetsBeyondASpreadsheetsSizeGiveNoParts) {
  Workbook rows;
  // One row past kMaxSheetRows is enough to refuse the whole workbook, even though every row is
  // empty.
  rows.Sheets.emplace_back().Rows.resize(kMaxSheetRows + 1);
  EXPECT_FALSE(WriteWorkbookParts(rows));
  Workbook columns;
  columns.Sheets.emplace_back().Rows.push_back(std::vector<WorkbookCell>(kMaxSheetColumns + 1));
  EXPECT_FALSE(WriteWorkbookParts(columns));
  Workbook fits;
  fits.Sheets.emplace_back().Rows.resize(3);
  EXPECT_TRUE(WriteWorkbookParts(fits));
}

}  // namespace
}  // namespace pelmora
