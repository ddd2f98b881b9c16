// The hints for characters that look like others (full-width forms, the
// full-width space, a tab, a label in other letter case), as each user of
// the rule shows them: the 課題 view's reason, the feedback, the status
// line's hint after an assembly or a case that cannot be loaded, and the
// source pane's marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/classwork/class_feedback.h"
#include "core/grading/case_grading.h"
#include "core/session/assignment_view.h"
#include "core/session/session.h"
#include "core/text/character_marks.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

using Kind = CharacterMarkKind;

const char kSumAssignment[] = R"(
[[case]]
name = "2 + 3"
set = { A = 2, B = 3 }
expect = { Sum = 5 }
)";

struct LookAlikeCase {
  const char* what;
  std::vector<std::string> lines;  // the program, UTF-8
  std::string status;              // the status line after assembling, UTF-8
  std::string hint;                // the one sentence the reasons add; empty: none
  std::vector<LineCharacterMark> marks;
};

const std::vector<std::string> kModel = {"    load A", "    add B", "    store Sum", "    stop",
                                         "A 0",        "B 0",       "Sum 0"};

std::vector<std::string> ModelWith(std::size_t line, std::string text) {
  std::vector<std::string> lines = kModel;
  lines[line] = std::move(text);
  return lines;
}

const LookAlikeCase kCases[] = {
    {"a full-width label that the program's operand misses",
     ModelWith(6, "Ｓｕｍ 0"),
     "Sumはありません : 2",
     "「Ｓｕｍ」は全角文字です。半角の Sum と書いてください",
     {{6, {0, 3, Kind::FullWidth}}}},
    {"a full-width label and operand that the assignment's label misses",
     [] {
       std::vector<std::string> lines = ModelWith(6, "Ｓｕｍ 0");
       lines[2] = "    store Ｓｕｍ";
       return lines;
     }(),
     "",
     "「Ｓｕｍ」は全角文字です。半角の Sum と書いてください",
     {{2, {10, 3, Kind::FullWidth}}, {6, {0, 3, Kind::FullWidth}}}},
    {"a full-width operand of a half-width label",
     ModelWith(1, "    add Ｂ"),
     "Ｂはありません : 1",
     "「Ｂ」は全角文字です。半角の B と書いてください",
     {{1, {8, 1, Kind::FullWidth}}}},
    {"a full-width digit in a data value",
     ModelWith(4, "A ５"),
     "オペランドが不正です : 4",
     "「５」は全角文字です。半角の 5 と書いてください",
     {{4, {2, 1, Kind::FullWidth}}}},
    {"a full-width space before an operand",
     ModelWith(1, "    add　B"),
     "　Bはありません : 1",
     "「　」は全角の空白です。半角の空白にしてください",
     {{1, {7, 1, Kind::FullWidthSpace}}}},
    {"a full-width space between a data label and its value",
     ModelWith(5, "B　0"),
     "Bはありません : 1",
     "行 0005 の「B」の後ろは全角の空白です。ラベルと値の間は半角の空白にしてください",
     {{5, {1, 1, Kind::FullWidthSpace}}}},
    {"a tab after a data label",
     ModelWith(4, "A\t0"),
     "Aはありません : 0",
     "行 0004 の「A」の後ろはタブです。ラベルと値の間は半角の空白にしてください",
     {{4, {1, 1, Kind::Tab}}}},
    {"a tab and then spaces after a data label",
     ModelWith(4, "A\t 0"),
     "Aはありません : 0",
     "行 0004 の「A」の後ろはタブです。ラベルと値の間は半角の空白にしてください",
     {{4, {1, 1, Kind::Tab}}}},
    {"a tab before an instruction is read as a space",
     ModelWith(0, "\tload A"),
     "",
     "",
     {{0, {0, 1, Kind::Tab}}}},
    {"an operand in other letter case",
     ModelWith(2, "    store sum"),
     "sumはありません : 2",
     "ラベル Sum は sum と大文字・小文字が違います",
     {}},
    {"a label in other letter case than the assignment's",
     [] {
       std::vector<std::string> lines = ModelWith(6, "sum 0");
       lines[2] = "    store sum";
       return lines;
     }(),
     "",
     "ラベル sum は Sum と大文字・小文字が違います",
     {}},
    {"a missing label with nothing like it",
     ModelWith(2, "    store Total"),
     "Totalはありません : 2",
     "",
     {}},
    {"the model, a line with none", kModel, "", "", {}},
};

std::u16string Source(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return Utf8ToUtf16(text);
}

// The first case's reason as the 課題 view shows it.
std::string ViewReason(const std::u16string& source, const Assignment& assignment) {
  AssignmentView view(assignment);
  view.Check(source);
  return Utf16ToUtf8(view.Rows().at(0).Reason);
}

// What the status line's tooltip holds after assembling, or, for a program
// that assembles, after loading the case.
std::string StatusHint(const std::u16string& source, const Assignment& assignment,
                       std::string& status) {
  Session session;
  CommandTexts shown{session.Create().Accumulator.value(), u"0", u"", u""};
  SessionView view = session.Assemble(shown, source);
  status = Utf16ToUtf8(*view.Status);
  if (status.empty()) view = session.LoadCase(TextsAfter(shown, view), source, assignment.Cases[0]);
  return Utf16ToUtf8(session.StatusHint(*view.Status));
}

TEST(LookAlikeHintsTest, ReasonsFeedbackStatusAndMarksAgree) {
  const Assignment assignment = ParseAssignment(kSumAssignment, "t.toml");
  for (const LookAlikeCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::u16string source = Source(c.lines);
    const std::string reason = ViewReason(source, assignment);
    const std::string feedback =
        FeedbackText("a.pel", source, GradeProgramText(source, assignment), assignment);
    std::string status;
    const std::string statusHint = StatusHint(source, assignment, status);
    EXPECT_EQ(status, c.status);
    if (c.hint.empty()) {
      EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
      EXPECT_EQ(statusHint, "");
      for (const char* phrase : {"全角", "タブです", "大文字・小文字"}) {
        EXPECT_EQ(feedback.find(phrase), std::string::npos) << feedback;
      }
    } else {
      // The hint follows the reason on a line of its own, and the reason
      // stays as the reports give it.
      const std::size_t at = reason.find('\n');
      ASSERT_NE(at, std::string::npos) << reason;
      EXPECT_EQ(reason.substr(at + 1), c.hint);
      EXPECT_EQ(reason.substr(0, at).find("全角"), std::string::npos);
      EXPECT_NE(feedback.find("  ・" + c.hint + "\n"), std::string::npos) << feedback;
      EXPECT_EQ(statusHint, c.hint);
    }
    EXPECT_EQ(CharacterMarksOfLines(source, 0, c.lines.size()), c.marks);
  }
}

}  // namespace
}  // namespace pelmora
