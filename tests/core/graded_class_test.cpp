/*
 * Checks GradedClass as a class of submissions passes through it: an assignment parsed from TOML,
 * an accepted model, and graded and unreadable files added in turn. The summary, similarity
 * groups, feedback files, CSV, JSON and workbook are then all read back from the same object.
 * Sorting by path, and the refusal of models that are no solution, are checked separately.
 */
#include "core/classwork/graded_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/source_lines.h"

namespace pelmora {
namespace {

using test_support::SourceFromLines;

// Two cases, each setting A and B and expecting Sum = A + B.
const char kSum[] = R"(
title = "足し算"
[[case]]
name = "2 + 3"
set = { A = 2, B = 3 }
expect = { Sum = 5 }
[[case]]
name = "負の数"
set = { A = -8, B = 5 }
expect = { Sum = -3 }
)";

// kModel computes A + B, and kRenamed is the same program with A named X and less indentation.
// kWrong adds A twice, giving 4 and -16 where 5 and -3 are expected.
const std::u16string kModel = SourceFromLines(
    {"    load A", "    add B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"});
const std::u16string kRenamed =
    SourceFromLines({"  load X", "  add B", "  store Sum", "  stop", "X 0", "B 0", "Sum 0"});
const std::u16string kWrong = SourceFromLines(
    {"    load A", "    add A", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"});

// A class as the page and pelmora-run fill it: files in order, one that
// could not be read, a model; what it gives holds every file once, in order.
TEST(GradedClassTest, GivesEveryOutputOfTheClassInItsOrder) {
  GradedClass graded(ParseAssignment(kSum, "t.toml"));
  EXPECT_EQ(graded.AddModel("model.pel", kModel), "");
  graded.Grade("taro/prog.pel", kRenamed);
  graded.Grade("hanako/prog.pel", kWrong);
  graded.Grade("jiro.pel", kWrong);
  graded.AddUnreadable("gone.pel", "読めません");

  ASSERT_EQ(graded.Files().size(), 4u);
  const ClassSummary summary = graded.Summary();
  EXPECT_EQ(summary.Files, 4u);
  EXPECT_EQ(summary.Unreadable, 1u);
  // No file passes either case. kWrong fails as worked above, and kRenamed never reads A, so X
  // stays 0 and it gives 3 and 5.
  EXPECT_EQ(summary.CasePasses, (std::vector<std::size_t>{0, 0}));

  // The two identical kWrong files (indexes 1 and 2) form a Source group, and taro's renamed copy
  // of the model forms a Model group alone.
  const std::vector<SimilarGroup> groups = graded.SimilarGroups();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].Kind, SimilarKind::Source);
  EXPECT_EQ(groups[0].Files, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(groups[1].Kind, SimilarKind::Model);
  EXPECT_EQ(groups[1].Files, (std::vector<std::size_t>{0}));

  // Each name is the path with '/' made '_' and .pel made .txt, and the unreadable file gets one
  // too.
  EXPECT_EQ(graded.FeedbackNames(),
            (std::vector<std::string>{"taro_prog.txt", "hanako_prog.txt", "jiro.txt", "gone.txt"}));
  EXPECT_EQ(graded.Feedback(3).substr(0, 9), "gone.pel\n");

  const std::string csv = graded.Csv();
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  // One line end per file plus one more.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
  const std::string json = graded.Json();
  EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 4);
  EXPECT_TRUE(json.starts_with(R"({"file":"taro/prog.pel","outcome":"graded")")) << json;

  EXPECT_EQ(graded.DescribeWorkbook(false).Sheets.size(), 2u);
  const Workbook book = graded.DescribeWorkbook(true);
  ASSERT_EQ(book.Sheets.size(), 3u);
  EXPECT_EQ(book.Sheets[2].Rows[3][4].Text, "model.pel");
}

// Graded in any order, as a worker may finish them, then put in path order.
TEST(GradedClassTest, SortsItsFilesByPath) {
  GradedClass graded(ParseAssignment(kSum, "t.toml"));
  for (const char* path : {"b/prog.pel", "a/z.pel", "a/prog.pel", "a-b.pel", "a/prog.pel"}) {
    graded.Grade(path, kModel);
  }
  graded.AddUnreadable("a/z.pel", "読めません");
  graded.SortFilesByPath();
  std::vector<std::string> paths;
  std::vector<bool> read;
  for (const ClassFile& file : graded.Files()) {
    paths.push_back(file.Path);
    read.push_back(file.Text.has_value());
  }
  // This is not byte order, where '-' comes before '/': the files under a/ stay ahead of a-b.pel.
  // Equal paths keep the order they were added in, so the read a/z.pel comes before the unreadable
  // one.
  EXPECT_EQ(paths, (std::vector<std::string>{"a/prog.pel", "a/prog.pel", "a/z.pel", "a/z.pel",
                                             "a-b.pel", "b/prog.pel"}));
  EXPECT_EQ(read, (std::vector<bool>{true, true, true, false, true, true}));
}

TEST(GradedClassTest, RefusesAModelThatIsNoSolution) {
  GradedClass graded(ParseAssignment(kSum, "t.toml"));
  const std::pair<std::u16string, std::string> rows[] = {
      {SourceFromLines({"    load X"}), "はアセンブルできません: Xはありません : 0"},
      {u"", "のメモリーは空です"},
      {SourceFromLines({"A 0", "B 0"}), "のメモリーは空です"},
  };
  // An assembly error returns the assembler's message, and both an empty text and one of data
  // words alone are refused.
  for (const auto& [text, problem] : rows) EXPECT_EQ(graded.AddModel("m.pel", text), problem);
  EXPECT_TRUE(graded.Models().empty());
}

}  // namespace
}  // namespace pelmora
