#include "core/classwork/class_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

// A CSV cell that a spreadsheet would read as a formula, or whose leading
// tab or CR it would drop, is kept as text behind an apostrophe, and one
// with a comma, a quote or a line break is quoted; in the header's case
// names, the file name and a case's reason alike.
TEST(GradeReportTest, CsvGuardsEveryCellThatASpreadsheetWouldRead) {
  struct Row {
    std::string text;
    std::string cell;  // as the CSV row holds it
  };
  const std::vector<Row> rows = {
      {"=1+1", "'=1+1"},
      {"+1", "'+1"},
      {"-8 + 5", "'-8 + 5"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "'\tx"},
      {"\rx", "\"'\rx\""},
      {"x=1", "x=1"},
      {"a,b", "\"a,b\""},
      {"a\nb", "\"a\nb\""},
      {"a\r\nb", "\"a\r\nb\""},
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cell);
    FileGrade grade;
    CaseResult result;
    result.Reason = row.text;
    grade.Cases.push_back(result);
    EXPECT_EQ(CsvRow(row.text, grade), row.cell + ",0,0," + row.cell + "\r\n");

    Assignment assignment;
    assignment.Cases.emplace_back().Name = row.text;
    EXPECT_EQ(CsvHeader(assignment),
              "\xEF\xBB\xBF"
              "file,points (/1),cases passed (/1)," +
                  row.cell + "\r\n");
  }
}

}  // namespace
}  // namespace pelmora
