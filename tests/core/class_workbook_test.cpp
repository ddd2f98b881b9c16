#include "core/classwork/class_workbook.h"

#include <gtest/gtest.h>

#include <string>

#include "core/grading/assignment.h"

namespace pelmora {
namespace {

TEST(XlsxTextTest, SheetNamesKeepToWhatSpreadsheetsAllow) {
  const std::pair<std::string, std::string> rows[] = {
      {"結果", "結果"},
      {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
      {"", "_"},
      {std::string(40, 'x'), std::string(31, 'x')},
      // 31 characters, not bytes; a character is never cut in half.
      {std::string(30, 'x') + "ああ", std::string(30, 'x') + "あ"},
      {std::string(30, 'x') + "\xF0\x9F\x98\x80", std::string(30, 'x')},
      {"bad\xFF", "bad_xFF"},
      {"a\x01"
       "b\x7F\uFFFE",
       "a_b__"},
  };
  for (const auto& [name, expected] : rows) EXPECT_EQ(SheetName(name), expected) << name;
}

TEST(XlsxTextTest, CellTextsAreValidAndCut) {
  EXPECT_EQ(CellText("=1+1"), "=1+1");
  EXPECT_EQ(CellText("a\xFF"), "a\\xFF");
  EXPECT_EQ(CellText(std::string(40000, 'a')).size(), 32767u);
  // Three bytes, one unit each: the cut falls at a character's start.
  EXPECT_EQ(CellText(std::string(32766, 'a') + "ああ"), std::string(32766, 'a') + "あ");
  // Four bytes are two units: the pair does not fit into the last unit.
  EXPECT_EQ(CellText(std::string(32766, 'a') + "\xF0\x9F\x98\x80"), std::string(32766, 'a'));
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST(XlsxTextTest, PropertyTextHoldsOnlyWhatXmlCan) {
  const std::pair<std::string, std::string> rows[] = {
      {"課題 <1> & \"2\"", "課題 <1> & \"2\""},
      {"a\tb\x01"
       "c\x7F",
       "a b c "},
      {"\uFFFE\uFFFF", "\uFFFD\uFFFD"},
      {"bad\xFF", "bad\\xFF"},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(PropertyText(text), expected) << text;
}

TEST(XlsxTextTest, WideCharactersTakeTwoColumns) {
  const std::pair<std::string, std::size_t> rows[] = {
      {"", 0},      {"abc", 3}, {"合格", 4},
      {"ｱｲ", 2},  // half-width katakana
      {"Ａ１", 4},  {"é", 1},   {"\xF0\x9F\x98\x80", 2},
      {"a\xFF", 2},
  };
  for (const auto& [text, columns] : rows) EXPECT_EQ(TextColumns(text), columns) << text;
}

TEST(XlsxTextTest, PageHeaderKeepsTheTitleAsText) {
  EXPECT_EQ(PageHeader("課題1 足し算"), "&L課題1 足し算");
  EXPECT_EQ(PageHeader("A&B &P"), "&LA&&B &&P");
  EXPECT_EQ(PageHeader("一\n二\t三"), "&L一 二 三");
  EXPECT_EQ(PageHeader(""), "&L");
  // "&&G" would be a picture's place to libxlsxwriter, which fails on it.
  EXPECT_EQ(PageHeader("A&Go &[Picture] &H"), "&LA＆Go ＆[Picture] &&H");
  EXPECT_EQ(PageHeader("a\uFFFE\uFFFF"), "&La\uFFFD\uFFFD");
  // Within 255 bytes with the rest of the header, cut at a character.
  const std::string header = PageHeader(std::string(100, 'x') + std::string(300, '&'));
  EXPECT_LE(header.size() + 8, 255u);
  EXPECT_EQ(header.substr(0, 102), "&L" + std::string(100, 'x'));
  EXPECT_EQ(header.size() % 2, 0u);  // no lone "&" at the end
  EXPECT_LE((PageHeader(std::string(200, 'x') + "あいう") + "&C&A&R&D").size(), 255u);
}

Assignment TwoCases() {
  return ParseAssignment(
      "title = \"課題\"\n[[case]]\nname = \"a\"\nexpect = { Sum = 5 }\n"
      "[[case]]\nname = \"b\"\npoints = 2\n",
      "t.toml");
}

std::vector<ClassFile> Files(const Assignment& assignment) {
  return {GradeClassFile("taro.pel", u"    stop\r\nSum 5\r\n", assignment),
          GradeClassFile("hanako.pel", u"    stop\r\nSum 4\r\n", assignment),
          UnreadableClassFile("gone.pel", "読めません", assignment)};
}

TEST(ClassWorkbookTest, DescribesEachSheetsCellsAndTypes) {
  const Assignment assignment = TwoCases();
  const std::vector<ClassFile> files = Files(assignment);
  const std::vector<SimilarGroup> groups = {{SimilarKind::Model, {0, 1}, 0}};
  const Workbook book = DescribeClassWorkbook(assignment, files, groups, {"model.pel"});
  EXPECT_EQ(book.Properties.Title, "課題");
  ASSERT_EQ(book.Sheets.size(), 3u);
  // Each sheet's rows, a cell as "text", a number as "#n", an empty one as "-".
  const auto shown = [](const WorkbookSheet& sheet) {
    std::vector<std::string> rows;
    for (const auto& row : sheet.Rows) {
      std::string line;
      for (const WorkbookCell& cell : row) {
        if (!line.empty()) line += " | ";
        line += cell.Type == CellType::Text     ? cell.Text
                : cell.Type == CellType::Number ? "#" + std::to_string(int(cell.Number))
                                                : "-";
      }
      rows.push_back(line);
    }
    return rows;
  };
  EXPECT_EQ(shown(book.Sheets[0]),
            (std::vector<std::string>{
                "ファイル | 得点 | 満点 | 合格ケース | 結果 | a | b",
                "taro.pel | #3 | #3 | #2 | 採点しました | 合格 | 合格",
                "hanako.pel | #2 | #3 | #1 | 採点しました | Sum は 4、期待値は 5 | 合格",
                "gone.pel | #0 | #3 | #0 | 読めません | 読めません | 読めません"}));
  EXPECT_EQ(shown(book.Sheets[1]),
            (std::vector<std::string>{"ケース | 配点 | 合格ファイル数 | ファイル数",
                                      "a | #1 | #1 | #3", "b | #2 | #2 | #3"}));
  EXPECT_EQ(shown(book.Sheets[2]),
            (std::vector<std::string>{
                "グループ | 種類 | ファイル | 得点 | 模範解答",
                "#1 | 模範解答とメモリーの内容が同じ | taro.pel | #3 | model.pel",
                "#1 | 模範解答とメモリーの内容が同じ | hanako.pel | #2 | model.pel"}));
  for (const WorkbookSheet& sheet : book.Sheets) {
    SCOPED_TRACE(sheet.Name);
    for (const WorkbookCell& cell : sheet.Rows.front()) EXPECT_TRUE(cell.Bold);
    EXPECT_EQ(sheet.Page.Header, "&L課題&C&A&R&D");
    EXPECT_TRUE(sheet.Page.Landscape);
    EXPECT_EQ(sheet.Page.Paper, 9);
    EXPECT_EQ(sheet.Page.FitWidth, 1);
    EXPECT_EQ(sheet.Page.FitHeight, 0);
    EXPECT_EQ(sheet.Page.RepeatRows, 1u);
  }
  EXPECT_EQ(DescribeClassWorkbook(assignment, files, std::nullopt).Sheets.size(), 2u);
}

// Columns as wide as their content, two more; text columns share the
// printed width with a common cap and wrap what is wider, numbers never.
TEST(ClassWorkbookTest, SizesColumnsToTheirContentUpToALimit) {
  struct Row {
    std::size_t cases;
    std::size_t reasonLength;  // characters of each failed case's reason
    double caseWidth;          // of each case's column
    bool wrapped;
  };
  const Row rows[] = {
      {2, 10, 12, false},  // short reasons: as wide as their text
      {2, 100, 60, true},  // one long reason: the widest a column gets
      {12, 40, 14, true},  // many cases: the narrowest, so that all print on one page
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cases);
    Assignment assignment;
    std::vector<ClassFile> files(1);
    files[0].Path = "taro.pel";
    for (std::size_t c = 0; c < row.cases; ++c) {
      assignment.Cases.push_back({"c" + std::to_string(c)});
      CaseResult result;
      result.Reason = std::string(row.reasonLength, 'x');
      files[0].Grade.Cases.push_back(result);
    }
    const WorkbookSheet sheet = DescribeClassWorkbook(assignment, files, std::nullopt).Sheets[0];
    ASSERT_EQ(sheet.ColumnWidths.size(), 5 + row.cases);
    EXPECT_EQ(sheet.ColumnWidths[0], 10);  // "taro.pel"
    EXPECT_EQ(sheet.ColumnWidths[1], 6);   // a number, at the least width
    EXPECT_EQ(sheet.ColumnWidths[3], 12);  // its header "合格ケース"
    EXPECT_EQ(sheet.ColumnWidths[5], row.caseWidth);
    EXPECT_EQ(sheet.Rows[1][5].Wrap, row.wrapped);
    EXPECT_FALSE(sheet.Rows[1][1].Wrap);
  }
}

}  // namespace
}  // namespace pelmora
