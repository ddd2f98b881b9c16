// The 課題 view's model: each case's words and expected values before 確認,
// in the assignment's words and as the file writes them; after 確認 its
// result with one reason a line, the summary with points, the problem of a
// file that does not assemble, and which rows can be loaded.
#include "core/session/assignment_view.h"

#include <gtest/gtest.h>

#include "support/source_lines.h"

namespace pelmora {
namespace {

using test_support::SourceFromLines;

// Sixteen-bit words, points on the first case, and every kind of value a
// case can expect.
constexpr std::string_view kAssignment = R"(title = "足し算"
description = "A と B の和を Sum に入れる"
words = 16
[[case]]
name = "2 + 3"
set = { A = 2, B = "$FFF8" }
expect = { Sum = "$FFFA" }
points = 2
[[case]]
name = "番地で"
set = { 10 = 3 }
start = "Go"
expect = { 11 = 0xFF }
accumulator = -3
program-counter = 4
instructions-at-most = 100
outcome = "limit"
[[case]]
name = "二つ違う"
expect = { Sum = 1 }
accumulator = 1
)";

const WideText kSum = SourceFromLines(
    {"    load A", "    add B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"});

AssignmentView ViewOf(std::string_view text) {
  return AssignmentView(ParseAssignment(text, "sum.toml"));
}

TEST(AssignmentView, ShowsEachCaseBeforeTheCheck) {
  const AssignmentView view = ViewOf(kAssignment);
  EXPECT_EQ(view.Caption(), u"課題 - 足し算");
  EXPECT_EQ(view.Headings(),
            (std::vector<WideText>{u"ケース", u"設定", u"期待値", u"点", u"結果", u"理由"}));
  struct Row {
    std::u16string_view sets, expects, points, toolTip;
  };
  const Row rows[] = {
      {u"A = 2、B = -8", u"Sum = -6", u"2 点",
       u"2 + 3\n設定: A = 2、B = \"$FFF8\"\n期待値: Sum = \"$FFFA\""},
      {u"番地 10 = 3、開始: Go",
       u"番地 11 = 255、アキュムレータ = -3、プログラムカウンタ = 4、命令数は 100 まで、"
       u"終了: 命令数の上限に達しました",
       u"1 点",
       u"番地で\n設定: 番地 10 = 3、開始: Go\n期待値: 番地 11 = 0xFF、アキュムレータ = -3、"
       u"プログラムカウンタ = 4、命令数は 100 まで、終了: 命令数の上限に達しました"},
      {u"", u"Sum = 1、アキュムレータ = 1", u"1 点",
       u"二つ違う\n期待値: Sum = 1、アキュムレータ = 1"},
  };
  ASSERT_EQ(view.Rows().size(), std::size(rows));
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    SCOPED_TRACE(k);
    const AssignmentRow& row = view.Rows()[k];
    EXPECT_EQ(row.Sets, rows[k].sets);
    EXPECT_EQ(row.Expects, rows[k].expects);
    EXPECT_EQ(row.Points, rows[k].points);
    EXPECT_EQ(row.ToolTip, rows[k].toolTip);
    EXPECT_EQ(view.Text(k, CaseColumn::Result), u"");
    EXPECT_FALSE(row.Pass);
    EXPECT_FALSE(view.CanLoad(k));
  }
  EXPECT_EQ(view.Summary(), u"");
  EXPECT_EQ(view.Problem(), u"");
}

TEST(AssignmentView, ValuesOfThirtyTwoBitWordsStandWhole) {
  const AssignmentView view =
      ViewOf("title = \"t\"\n[[case]]\nset = { A = \"$FFF8\" }\nexpect = { A = -8 }\n");
  EXPECT_EQ(view.Rows()[0].Sets, u"A = 65528");
  EXPECT_EQ(view.Rows()[0].Expects, u"A = -8");
  // No case gives points: no points column, and none in the summary.
  EXPECT_EQ(view.Headings(),
            (std::vector<WideText>{u"ケース", u"設定", u"期待値", u"結果", u"理由"}));
  EXPECT_EQ(view.Rows()[0].Points, u"");
}

TEST(AssignmentView, CheckGivesResultsReasonsOneALineAndTheSummary) {
  AssignmentView view = ViewOf(kAssignment);
  view.Check(kSum);
  EXPECT_EQ(view.Summary(), u"1/3 ケース合格、2/4 点");
  EXPECT_EQ(view.Problem(), u"");
  EXPECT_EQ(view.ProblemLine(), std::nullopt);
  const std::vector<std::u16string_view> results = {u"合格", u"不合格", u"不合格"};
  const std::vector<std::u16string_view> reasons = {
      u"", u"ラベル Go がありません", u"Sum は 0、期待値は 1\nアキュムレータは 0、期待値は 1"};
  for (std::size_t k = 0; k < results.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(view.Text(k, CaseColumn::Result), results[k]);
    EXPECT_EQ(view.Text(k, CaseColumn::Reason), reasons[k]);
    // Only a failed case of a program that assembled can be loaded.
    EXPECT_EQ(view.CanLoad(k), k != 0);
  }
  EXPECT_FALSE(view.CanLoad(3));
}

TEST(AssignmentView, FileProblemsNameTheirLine) {
  struct Case {
    const char* name;
    WideText program;
    std::u16string_view problem;
    std::optional<std::size_t> line;
    bool canLoad;
  };
  const Case cases[] = {
      {"assembly error", SourceFromLines({"    load A", "    add C", "A 0"}),
       u"アセンブルエラー: Cはありません : 1\n    add C", 1, false},
      {"empty", u"  \r\n", u"ファイルが空です", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssignmentView view = ViewOf(kAssignment);
    view.Check(c.program);
    EXPECT_EQ(view.Summary(), u"0/3 ケース合格、0/4 点");
    EXPECT_EQ(view.Problem(), c.problem);
    EXPECT_EQ(view.ProblemLine(), c.line);
    EXPECT_EQ(view.CanLoad(0), c.canLoad);
  }
}

TEST(AssignmentCaption, SaysAssignmentOnce) {
  EXPECT_EQ(AssignmentCaption(u"足し算"), u"課題 - 足し算");
  EXPECT_EQ(AssignmentCaption(u"課題1 足し算"), u"課題1 足し算");
  EXPECT_EQ(AssignmentCaption(u""), u"課題");
}

}  // namespace
}  // namespace pelmora
