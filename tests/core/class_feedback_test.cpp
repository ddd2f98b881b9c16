/*
 * Checks the feedback a student gets for a program graded against an assignment. FeedbackHints
 * lists likely slips in the source, and FeedbackText writes the whole report with points,
 * settings, values and reasons. Each test parses an assignment, grades the source with
 * GradeProgramText, then hands the same source, the FileGrade and the assignment together to the
 * feedback functions. ReasonParts splits a reason where grading joins its parts.
 */
#include "core/classwork/class_feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

const char kSumAssignment[] = R"(
[[case]]
name = "2 + 3"
set = { A = 2, B = 3 }
expect = { Sum = 5 }
)";

// Puts CRLF after every line, the last included, and converts the UTF-8 literals to the UTF-16
// text the grader reads.
std::u16string Source(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return Utf8ToUtf16(text);
}

// A loop that is meant to run to the limit, beside a case that must stop.
const char kLimitAssignment[] = R"(
max-instructions = 50

[[case]]
name = "止まらない"
outcome = "limit"

[[case]]
name = "止まる"
start = "Done"
)";

// Each hint ends with a newline in one string, so a case can look for its text with find and an
// empty string means no hint at all.
std::string AllHints(const std::u16string& source, const char* assignmentText) {
  const Assignment assignment = ParseAssignment(assignmentText, "t.toml");
  const FileGrade grade = GradeProgramText(source, assignment);
  std::string text;
  for (const std::string& hint : FeedbackHints(source, grade, assignment)) text += hint + '\n';
  return text;
}

// Only the rows about the instruction limit set an assignment; the rest keep the sum assignment.
struct HintCase {
  const char* what;
  std::vector<std::string> lines;
  std::string hint;  // a text the hints hold; empty: no hint at all
  const char* assignment = kSumAssignment;
};

// Hint lines are counted from 0 in four digits: the blank line is the fifth source line and is
// named 行 0004. The last three rows are programs the assembler accepts, a full-width label the
// program defines among them, and they must give no hint.
const HintCase kHintCases[] = {
    {"the model",
     {"    load A", "    add B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"},
     ""},
    {"a blank line",
     {"    load A", "    add B", "    store Sum", "    stop", "  ", "A 0", "B 0", "Sum 0"},
     "行 0004: 空の行です"},
    {"a capitalised mnemonic",
     {"    Load A", "    add B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"},
     "行 0000: Load は命令になりません。命令は小文字で load と書きます"},
    {"jump minus in capitals",
     {"    load A", "    Jump Minus A", "    add B", "    store Sum", "    stop", "A 0", "B 0",
      "Sum 0"},
     "行 0001: Jump Minus は命令になりません。命令は小文字で jump minus と書きます"},
    {"a full-width space",
     {"    load A", "    add　B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"},
     "行 0001: 全角の数字か空白があります"},
    {"a full-width digit",
     {"    load A", "    add B", "    store Sum", "    stop", "A ５", "B 0", "Sum 0"},
     "行 0004: 全角の数字か空白があります"},
    {"a semicolon comment",
     {"    load A ; A を読む", "    add B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"},
     "行 0000: ; や # はコメントになりません"},
    {"a hash comment on a data line",
     {"    load A", "    add B", "    store Sum", "    stop", "A 0 # 最初の数", "B 0", "Sum 0"},
     "行 0004: ; や # はコメントになりません"},
    {"a label in the wrong case",
     {"    load A", "    add B", "    store sum", "    stop", "A 0", "B 0", "sum 0"},
     "ラベル sum は Sum と大文字・小文字が違います"},
    {"no stop",
     {"    load A", "    add B", "    store Sum", "A 0", "B 0", "Sum 0"},
     "stop に届かないケースがあります"},
    {"an empty file", {}, "ファイルが空です"},
    // Only a case that expects a stop can miss it.
    {"a case that expects the limit and reaches it",
     {"Loop jump Loop", "Done stop"},
     "",
     kLimitAssignment},
    {"a case that expects a stop and reaches the limit",
     {"Loop jump Loop", "Done jump Done"},
     "stop に届かないケースがあります",
     kLimitAssignment},
    // What the assembler accepts gets no hint.
    {"a stop takes no operand, so a comment after it is accepted",
     {"    load A", "    add B", "    store Sum", "    stop ; おわり", "A 0", "B 0", "Sum 0"},
     ""},
    {"a label that begins like a mnemonic",
     {"    load A", "    add B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0", "Loader 5"},
     ""},
    {"a full-width letter in a label that exists",
     {"    load Ａ", "    add B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0", "Ａ 2"},
     ""},
};

TEST(FeedbackHintsTest, GivesTheHintsThatApply) {
  for (const HintCase& c : kHintCases) {
    SCOPED_TRACE(c.what);
    // An empty list of lines stands for an empty file.
    const std::string hints = AllHints(c.lines.empty() ? u"" : Source(c.lines), c.assignment);
    if (c.hint.empty()) {
      EXPECT_EQ(hints, "");
    } else {
      EXPECT_NE(hints.find(c.hint), std::string::npos) << hints;
    }
  }
}

// The program adds A to itself, so with A = 2 Sum becomes 4 against the expected 5. Each value is
// shown in decimal and then as sixteen binary digits, as 5 is 0000000000000101.
TEST(FeedbackTextTest, ShowsValuesInDecimalAndSixteenDigits) {
  const Assignment assignment = ParseAssignment(kSumAssignment, "t.toml");
  const std::u16string source =
      Source({"    load A", "    add A", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"});
  const std::string text =
      FeedbackText("wrong.pel", source, GradeProgramText(source, assignment), assignment);
  EXPECT_NE(text.find("得点: 0/1"), std::string::npos) << text;
  EXPECT_NE(text.find("設定: A = 2 (0000000000000010)"), std::string::npos) << text;
  EXPECT_NE(text.find("Sum: 期待値 5 (0000000000000101)、結果 4 (0000000000000100)"),
            std::string::npos)
      << text;
  // The end is as expected, and the start is address 0: neither is shown.
  EXPECT_EQ(text.find("終了:"), std::string::npos) << text;
  EXPECT_EQ(text.find("開始:"), std::string::npos) << text;
}

// The start is given as the label Go, here address 1, so unlike address 0 it is shown.
TEST(FeedbackTextTest, NamesAStartOtherThanAddressZero) {
  const Assignment assignment = ParseAssignment("[[case]]\nstart = \"Go\"\n", "t.toml");
  const std::u16string source = Source({"    stop", "Go stop"});
  const std::string text =
      FeedbackText("go.pel", source, GradeProgramText(source, assignment), assignment);
  EXPECT_NE(text.find("  開始: Go\n"), std::string::npos) << text;
}

// D = A - B, with the accumulator left holding D.
const char kDifferenceAssignment[] = R"(
[[case]]
name = "5 - 3"
set = { A = 5, B = 3 }
expect = { D = 2 }
accumulator = 2
[[case]]
name = "1 - 4"
set = { A = 1, B = 4 }
expect = { D = -3 }
[[case]]
name = "7 - 7"
set = { A = 7, B = 7 }
expect = { D = 0 }
)";

// For B - A, case 5 - 3 gives D = -2 and accumulator -2 against 2, and 1 - 4 gives D = 3 against
// -3, while 7 - 7 passes. Every differing value is the negation, so the hint is given. A + B gives
// D = 8 against 2, so it is not. Without a stop the run ends otherwise and gets no hint.
TEST(FeedbackHintsTest, TellsASignReversedWhenEveryDifferingValueIsNegated) {
  const std::string sign = "符号を逆にした値です";
  struct Row {
    const char* what;
    std::vector<std::string> lines;
    bool hinted;
  };
  const Row rows[] = {
      {"B - A",
       {"    load B", "    subtract A", "    store D", "    stop", "A 0", "B 0", "D 0"},
       true},
      {"A - B passes",
       {"    load A", "    subtract B", "    store D", "    stop", "A 0", "B 0", "D 0"},
       false},
      {"A + B", {"    load A", "    add B", "    store D", "    stop", "A 0", "B 0", "D 0"}, false},
      // Right in D, reversed in the accumulator alone: still every differing value.
      {"the accumulator negated",
       {"    load B", "    subtract A", "    store T", "    load A", "    subtract B",
        "    store D", "    load T", "    stop", "A 0", "B 0", "D 0", "T 0"},
       true},
      {"no stop reached",
       {"    load B", "    subtract A", "    store D", "A 0", "B 0", "D 0"},
       false},
  };
  const Assignment assignment = ParseAssignment(kDifferenceAssignment, "t.toml");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::u16string source = Source(row.lines);
    std::string hints;
    for (const std::string& hint :
         FeedbackHints(source, GradeProgramText(source, assignment), assignment)) {
      hints += hint + '\n';
    }
    EXPECT_EQ(hints.find(sign) != std::string::npos, row.hinted) << hints;
  }
}

// A file that never ran says why once; a case that ran shows its end only
// where it differs, and each reason on a line of its own.
TEST(FeedbackTextTest, SaysOnceWhyAFileNeverRan) {
  struct Row {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> held;    // texts the feedback holds
    std::vector<std::string> absent;  // and texts it must not
  };
  // The header given once when no case could run, in place of a section per case.
  const std::string never = "■ どのケースも実行できませんでした（全ケース不合格）\n";
  // A lone stop lacks A, B and D, so every case fails with the same three reasons; each is shown
  // once on its own line. In the last row, case 5 - 3 fails on both D and the accumulator, one
  // reason a line, and since it stops as expected no end is shown.
  const Row rows[] = {
      {"an assembly error",
       {"    load A", "    bogus", "A 0"},
       {never + "  理由: アセンブルエラー: オペランドが不正です : 1（行 0001:     bogus）\n"},
       {"■ 5 - 3", "設定:"}},
      {"an empty file", {}, {never + "  理由: ファイルが空です\n"}, {"■ 5 - 3"}},
      {"the same labels missing in every case",
       {"    stop"},
       {never + "  理由: ラベル A がありません\n  理由: ラベル B がありません\n  理由: "
                "ラベル D がありません\n"},
       {"■ 5 - 3"}},
      {"a run that ends otherwise",
       {"    load B", "    subtract A", "    store D", "A 0", "B 0", "D 0"},
       {"■ 5 - 3: 不合格（0/1 点）\n", "  終了: 命令がありません（期待: 停止しました）\n"},
       {never}},
      {"two reasons in one case",
       {"    load B", "    subtract A", "    store D", "    stop", "A 0", "B 0", "D 0"},
       {"  理由: D は -2、期待値は 2\n  理由: アキュムレータは -2、期待値は 2\n",
        "■ 7 - 7: 合格（1/1 点）\n"},
       {never, "終了:"}},
  };
  const Assignment assignment = ParseAssignment(kDifferenceAssignment, "t.toml");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::u16string source = row.lines.empty() ? u"" : Source(row.lines);
    const std::string text =
        FeedbackText("x.pel", source, GradeProgramText(source, assignment), assignment);
    for (const std::string& held : row.held) EXPECT_NE(text.find(held), std::string::npos) << text;
    for (const std::string& absent : row.absent) {
      EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
    }
  }
}

// Only "; " with its space is a joint: "a;b" stays whole, and an empty reason has no parts.
TEST(FeedbackTextTest, ReasonPartsSplitWhereGradingJoins) {
  EXPECT_EQ(ReasonParts("a; b; c"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ReasonParts("a;b"), (std::vector<std::string>{"a;b"}));
  EXPECT_EQ(ReasonParts(""), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace pelmora
