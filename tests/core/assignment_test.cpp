#include "core/grading/assignment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/grading/case_grading.h"

namespace pelmora {
namespace {

TEST(AssignmentTest, ReadsEveryKey) {
  const Assignment assignment = ParseAssignment(R"(
title = "課題"
description = """
語 A を読みなさい。

2 つめの段落です。"""
max-instructions = 500
[[case]]
name = "a"
set = { A = -8, "0004" = "$FFFF" }
expect = { Sum = -3 }
start = "Main"
outcome = "limit"
accumulator = 0x7FFFFFFF
program-counter = 4
instructions-at-most = 9
[[case]]
start = 12
)",
                                                "t.toml");
  EXPECT_EQ(assignment.Title, "課題");
  // The paragraphs keep their empty line; the line break after """ is dropped.
  EXPECT_EQ(assignment.Description, "語 A を読みなさい。\n\n2 つめの段落です。");
  EXPECT_EQ(assignment.InstructionLimit, 500u);
  ASSERT_EQ(assignment.Cases.size(), 2u);
  const AssignmentCase& a = assignment.Cases[0];
  EXPECT_EQ(a.Name, "a");
  // Tables come in key order.
  ASSERT_EQ(a.Set.size(), 2u);
  EXPECT_EQ(a.Set[0].Target.Address, 4);
  EXPECT_EQ(a.Set[0].Value, 65535);
  EXPECT_EQ(a.Set[1].Target.Label, "A");
  EXPECT_EQ(a.Set[1].Value, -8);
  ASSERT_EQ(a.Expect.size(), 1u);
  EXPECT_EQ(a.Expect[0].Expected, -3);
  EXPECT_EQ(a.Start.Label, "Main");
  EXPECT_EQ(a.Outcome, FileOutcome::Limit);
  EXPECT_EQ(a.Accumulator, 2147483647);
  EXPECT_EQ(a.ProgramCounter, 4);
  EXPECT_EQ(a.InstructionsAtMost, 9u);
  const AssignmentCase& b = assignment.Cases[1];
  EXPECT_EQ(b.Name, "ケース 2");
  EXPECT_EQ(b.Start.Address, 12);
  EXPECT_EQ(b.Outcome, FileOutcome::Stopped);
  EXPECT_FALSE(b.Accumulator);
  EXPECT_EQ(ParseAssignment("[[case]]\n", "t.toml").InstructionLimit, kDefaultInstructionLimit);
}

TEST(AssignmentTest, PointsAreOneUnlessGiven) {
  const Assignment assignment =
      ParseAssignment("[[case]]\npoints = 1000000\n[[case]]\nname = \"b\"\n", "t.toml");
  ASSERT_EQ(assignment.Cases.size(), 2u);
  EXPECT_EQ(assignment.Cases[0].Points, 1000000u);
  EXPECT_EQ(assignment.Cases[1].Points, 1u);
}

TEST(AssignmentTest, RefusesWithTheFileLineAndColumn) {
  struct Row {
    std::string text;
    std::string position;  // the message begins with it
  };
  const std::vector<Row> rows = {
      {"title = \n", "t.toml:1:"},
      {"", "t.toml:1:1:"},  // no case
      {"title = 3\n[[case]]\n", "t.toml:1:9:"},
      {"description = [\"A\"]\n[[case]]\n", "t.toml:1:15:"},
      {"max-instructions = -1\n[[case]]\n", "t.toml:1:20:"},
      {"case = 1\n", "t.toml:1:8:"},
      {"[[case]]\nname = \"a\"\n[[case]]\nname = \"a\"\n", "t.toml:3:"},
      {"[[case]]\nexepct = { A = 1 }\n", "t.toml:2:1:"},
      {"[[case]]\nset = 5\n", "t.toml:2:7:"},
      {"[[case]]\nset = { A = 1.5 }\n", "t.toml:2:13:"},
      {"[[case]]\nset = { A = 2147483648 }\n", "t.toml:2:13:"},
      {"[[case]]\nexpect = { A = -2147483649 }\n", "t.toml:2:16:"},
      {"[[case]]\nexpect = { 8192 = 1 }\n", "t.toml:2:12:"},
      {"[[case]]\nstart = 9000\n", "t.toml:2:9:"},
      {"[[case]]\noutcome = \"stop\"\n", "t.toml:2:11:"},
      {"[[case]]\ninstructions-at-most = -5\n", "t.toml:2:24:"},
      // A negative start is no address, as 8192 is none; it is no label.
      {"[[case]]\nstart = -1\n", "t.toml:2:9:"},
      {"[[case]]\nname = \"\"\n", "t.toml:2:8:"},
      {"words = 8\n[[case]]\n", "t.toml:1:9:"},
      {"words = \"16\"\n[[case]]\n", "t.toml:1:9:"},
      {"[[case]]\npoints = 0\n", "t.toml:2:10:"},
      {"[[case]]\npoints = -2\n", "t.toml:2:10:"},
      {"[[case]]\npoints = 1000001\n", "t.toml:2:10:"},
      {"[[case]]\npoints = 1.5\n", "t.toml:2:10:"},
      {"[[case]]\npoints = \"3\"\n", "t.toml:2:10:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    try {
      ParseAssignment(row.text, "t.toml");
      ADD_FAILURE() << "accepted";
    } catch (const AssignmentError& error) {
      EXPECT_EQ(std::string(error.what()).substr(0, row.position.size()), row.position)
          << error.what();
    }
  }
}

// The slips of a Japanese keyboard and editor, told in Japanese at the
// position where the TOML reader stopped.
TEST(AssignmentTest, TellsTomlSyntaxErrorsInJapanese) {
  struct Row {
    std::string text;
    std::string message;  // the whole message
  };
  const std::vector<Row> rows = {
      {"title\u3000= \"a\"\n[[case]]\n",
       "t.toml:1:6: 全角の空白があります。半角の空白にしてください"},
      {"title =\u3000\"a\"\n[[case]]\n",
       "t.toml:1:8: 全角の空白があります。半角の空白にしてください"},
      {"[[case]]\nexpect = { A = 1,\u3000B = 2 }\n",
       "t.toml:2:18: 全角の空白があります。半角の空白にしてください"},
      {"title ＝ \"a\"\n[[case]]\n",
       "t.toml:1:7: 全角の「＝」があります。半角の「=」にしてください"},
      {"title: \"a\"\n[[case]]\n", "t.toml:1:6: キーと値の間は「:」ではなく「=」です"},
      {"title：\"a\"\n[[case]]\n", "t.toml:1:6: キーと値の間は「：」ではなく「=」です"},
      {"[[case]]\nexpect = { 合計 = 5 }\n",
       "t.toml:2:12: 日本語のキーは引用符で囲んでください（例: \"合計\" = 5）"},
      {"[[case]]\n[case.expect]\n個数 = 3\n",
       "t.toml:3:1: 日本語のキーは引用符で囲んでください（例: \"個数\" = 5）"},
      {"title = 足し算\n[[case]]\n",
       "t.toml:1:9: 文字列は引用符で囲んでください（例: \"足し算\"）"},
      // Found before the TOML reader, which is not given a bare character
      // past ASCII anywhere.
      {"é = 1\n[[case]]\n", "t.toml:1:1: 日本語のキーは引用符で囲んでください（例: \"é\" = 5）"},
      {"[[case]]\n§ = 1\n", "t.toml:2:1: 日本語のキーは引用符で囲んでください（例: \"§\" = 5）"},
      {"[[case]]\nset = { A.é = 1 }\n",
       "t.toml:2:11: 日本語のキーは引用符で囲んでください（例: \"é\" = 5）"},
      {"[é]\n", "t.toml:1:2: 日本語のキーは引用符で囲んでください（例: \"é\" = 5）"},
      {"[[case]]\nset = { A = 1é }\n",
       "t.toml:2:14: TOML の書き方が正しくありません（引用符の外に ASCII 以外の文字があります）"},
      {"description = \"\"\"x\\é\"\"\"\n[[case]]\n",
       "t.toml:1:19: TOML の書き方が正しくありません（バックスラッシュの後に ASCII "
       "以外の文字があります）"},
      {"description = \"\"\"x\\ \tあ\"\"\"\n[[case]]\n",
       "t.toml:1:19: TOML の書き方が正しくありません（バックスラッシュの後に ASCII "
       "以外の文字があります）"},
      // "title = \"課題\"" in Shift_JIS
      {"title = \"\x89\xdb\x91\xe8\"\n[[case]]\n",
       "t.toml:1:9: 課題ファイルは UTF-8 で保存してください（この行は Shift_JIS のようです）"},
      {"title = \"\xff\"\n[[case]]\n",
       "t.toml:1:9: 課題ファイルは UTF-8 で保存してください（UTF-8 として読めない文字があります）"},
      {"title = \"abc\n[[case]]\n",
       "t.toml:1:13: 文字列が閉じていません。同じ行のうちに「\"」で閉じてください"},
      {"title = 'abc\n[[case]]\n",
       "t.toml:1:13: 文字列が閉じていません。同じ行のうちに「'」で閉じてください"},
      {"title = \"a\\\"b\n[[case]]\n",
       "t.toml:1:14: 文字列が閉じていません。同じ行のうちに「\"」で閉じてください"},
      {"[[case]]\ndescription = \"\"\"abc\n",
       "t.toml:2:22: 複数行の文字列が閉じていません。「\"\"\"」で閉じてください"},
      {"title = \"a\"\ntitle = \"b\"\n[[case]]\n",
       "t.toml:2:9: キー「title」が二度書かれています。同じ表のキーは一度だけ書けます"},
      {"[[case]]\nname = \"x\"\n\nname = \"y\"\n",
       "t.toml:4:8: キー「name」が二度書かれています。同じ表のキーは一度だけ書けます"},
      {"[[case]]\nexpect = { A = 1, A = 2 }\n",
       "t.toml:2:23: キー「A」が二度書かれています。同じ表のキーは一度だけ書けます"},
      {"[=1\n",
       "t.toml:1:2: TOML の書き方が正しくありません（表の見出しの「[」の後にキーがありません）"},
      {"[[ =]]\n[[case]]\n",
       "t.toml:1:4: TOML の書き方が正しくありません（表の見出しの「[」の後にキーがありません）"},
      // Any other error keeps the reader's description.
      {"title = \n",
       "t.toml:1:9: TOML の書き方が正しくありません（Error while parsing key-value pair: "
       "expected value, saw '\\\\n'）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    try {
      ParseAssignment(row.text, "t.toml");
      ADD_FAILURE() << "accepted";
    } catch (const AssignmentError& error) {
      EXPECT_EQ(error.what(), row.message);
    }
  }
}

// A Japanese word for a key, quoted or not, is answered with the key meant;
// a key of the other level with the table it belongs to. Where keys are
// labels, a Japanese word stays a label to quote.
TEST(AssignmentTest, NamesTheKeyMeant) {
  struct Row {
    std::string text;
    std::string message;  // the whole message
  };
  const std::string quote = "日本語のキーは引用符で囲んでください";
  const std::vector<Row> rows = {
      {"[[case]]\n\"期待\" = { Sum = 5 }\n",
       "t.toml:2:1: 知らないキーです: 期待（キーは英語で書きます。期待 は expect と書きます）"},
      {"[[case]]\n期待 = { Sum = 5 }\n",
       "t.toml:2:1: キーは英語で書きます。期待 は expect と書きます"},
      {"[[case]]\nname = \"a\"\n  開始 = 3\n",
       "t.toml:3:3: キーは英語で書きます。開始 は start と書きます"},
      {"[[case]]  # 一つめ\n名前 = \"a\"\n",
       "t.toml:2:1: キーは英語で書きます。名前 は name と書きます"},
      {"\"題名\" = \"a\"\n[[case]]\n",
       "t.toml:1:1: 知らないキーです: 題名（キーは英語で書きます。題名 は title と書きます）"},
      {"命令数 = 10\n[[case]]\n",
       "t.toml:1:1: キーは英語で書きます。命令数 は max-instructions と書きます"},
      {"[[case]]\n\"命令数\" = 10\n",
       "t.toml:2:1: 知らないキーです: 命令数（キーは英語で書きます。命令数 は instructions-at-most "
       "と書きます）"},
      // A case's key at the top level is named at its own level's word.
      {"\"名前\" = \"a\"\n[[case]]\n",
       "t.toml:1:1: 知らないキーです: 名前（キーは英語で書きます。名前 は name と書きます）"},
      {"[[ケース]]\n", "t.toml:1:3: キーは英語で書きます。ケース は case と書きます"},
      {"[[case]]\n[case.期待]\nSum = 5\n",
       "t.toml:2:7: キーは英語で書きます。期待 は expect と書きます"},
      {"name = \"a\"\n[[case]]\n",
       "t.toml:1:1: 知らないキーです: name（このキーは [[case]] の中に書きます）"},
      {"[[case]]\ntitle = \"a\"\n",
       "t.toml:2:1: 知らないキーです: title（このキーは [[case]] の前、最上位に書きます）"},
      {"[[case]]\n\"合計\" = 5\n", "t.toml:2:1: 知らないキーです: 合計"},
      {"[[case]]\nexpect = { 期待 = 5 }\n", "t.toml:2:12: " + quote + "（例: \"期待\" = 5）"},
      {"[[case]]\n[case.set]\n開始 = 5\n", "t.toml:3:1: " + quote + "（例: \"開始\" = 5）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    try {
      ParseAssignment(row.text, "t.toml");
      ADD_FAILURE() << "accepted";
    } catch (const AssignmentError& error) {
      EXPECT_EQ(error.what(), row.message);
    }
  }
}

TEST(AssignmentTest, ModelIsAPathOrAList) {
  EXPECT_TRUE(ParseAssignment("[[case]]\n", "t.toml").Models.empty());
  EXPECT_EQ(ParseAssignment("model = \"model.pel\"\n[[case]]\n", "t.toml").Models,
            (std::vector<std::string>{"model.pel"}));
  EXPECT_EQ(ParseAssignment("model = [\"a.pel\", \"sub/b.pel\"]\n[[case]]\n", "t.toml").Models,
            (std::vector<std::string>{"a.pel", "sub/b.pel"}));
  for (const std::string text : {"model = 5\n[[case]]\n", "model = \"\"\n[[case]]\n",
                                 "model = [\"a.pel\", 1]\n[[case]]\n"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseAssignment(text, "t.toml"), AssignmentError);
  }
}

// A key given in another table, or in another inline table, is not given
// twice: the error keeps the reader's description.
TEST(AssignmentTest, AKeyOfAnotherTableIsNoDuplicate) {
  const std::vector<std::string> texts = {
      "title = \"a\"\n[[case]]\ntitle = }\n",
      "[[case]]\nset = { A = 1 }\nexpect = { A = }\n",
      "[[case]]\nexpect = { A = 1 }\nA = }\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    try {
      ParseAssignment(text, "t.toml");
      ADD_FAILURE() << "accepted";
    } catch (const AssignmentError& error) {
      EXPECT_NE(std::string(error.what()).find("TOML の書き方が正しくありません（"),
                std::string::npos)
          << error.what();
    }
  }
}

TEST(AssignmentTest, WordsAreSixteenOrThirtyTwoBits) {
  EXPECT_EQ(ParseAssignment("[[case]]\n", "t.toml").Words, 32);
  EXPECT_EQ(ParseAssignment("words = 16\n[[case]]\n", "t.toml").Words, 16);
  EXPECT_EQ(ParseAssignment("words = 32\n[[case]]\n", "t.toml").Words, 32);
}

// `count` parts joined by dots: a.a.a...
std::string DottedKey(std::size_t count, std::string_view part = "a") {
  std::string key(part);
  for (std::size_t i = 1; i < count; ++i) {
    key += '.';
    key += part;
  }
  return key;
}

// Files that would make the TOML reader recurse once per part of a key
// until the stack runs out, or that are too large, are refused before it
// reads them, with the place where the fault begins.
TEST(AssignmentTest, RefusesHostileFilesBeforeParsing) {
  const std::string deep = DottedKey(230000);
  struct Row {
    std::string name;
    std::string text;
    std::string position;  // the message begins with it
  };
  const std::vector<Row> rows = {
      {"key", "[[case]]\n" + deep + " = 1\n", "t.toml:2:1:"},
      {"table header", "[" + deep + "]\n", "t.toml:1:2:"},
      {"array of tables header", "[[" + deep + "]]\n", "t.toml:1:3:"},
      {"inline table", "[[case]]\nset = { " + deep + " = 1 }\n", "t.toml:2:9:"},
      {"quoted parts", "[[case]]\n" + DottedKey(65, "\"a\"") + " = 1\n", "t.toml:2:1:"},
      {"blanks around the dots", "[[case]]\n" + DottedKey(65, " 'a' ") + " = 1\n", "t.toml:2:2:"},
      {"tabs around the dots", "[[case]]\n" + DottedKey(230000, "\ta\t") + " = 1\n", "t.toml:2:2:"},
      {"after a multi-line string", "title = '''\n\"\n'''\n" + DottedKey(65) + " = 1\n",
       "t.toml:4:1:"},
      {"columns in characters", "title = \"課題\" ; " + DottedKey(65) + " = 1\n", "t.toml:1:16:"},
      {"one part too many", "[[case]]\n" + DottedKey(kDottedPartsLimit + 1) + " = 1\n",
       "t.toml:2:1:"},
      {"more than 1 MB", "title = \"" + std::string(kAssignmentSizeLimit, 'x') + "\"\n",
       "t.toml:1:1:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      ParseAssignment(row.text, "t.toml");
      ADD_FAILURE() << "accepted";
    } catch (const AssignmentError& error) {
      EXPECT_EQ(std::string(error.what()).substr(0, row.position.size()), row.position)
          << error.what();
    }
  }
}

// Dots in strings and comments are no parts of a key, and characters past
// ASCII are allowed there; a key of the most parts allowed reaches the TOML
// reader, which finds its own faults.
TEST(AssignmentTest, CountsOnlyThePartsOfKeys) {
  const std::string many = DottedKey(100);
  const std::vector<std::string> accepted = {
      "title = \"" + many + "\"\n[[case]]\n",
      "title = '" + many + "'\n[[case]]\n",
      "title = \"\"\"\n" + many + "\n\"\"\"\n[[case]]\n",
      "title = \"\\\"" + many + "\"\n[[case]]\n",
      "# " + many + "\n[[case]]\n",
      "[[case]]\nset = { A = 1 } # " + many + "\n",
      // Characters past ASCII in strings and comments.
      "title = \"é§\" # é\n[[case]]\nset = { \"合計\" = 1 }\n",
      "description = '''\n§ é\n'''\n[[case]]\n",
  };
  for (const std::string& text : accepted) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(ParseAssignment(text, "t.toml"));
  }
  try {
    ParseAssignment("[[case]]\n" + DottedKey(kDottedPartsLimit) + " = 1\n", "t.toml");
    ADD_FAILURE() << "accepted";
  } catch (const AssignmentError& error) {
    // The TOML reader's own refusal: the key is none that a case knows.
    EXPECT_NE(std::string(error.what()).find("知らないキーです"), std::string::npos)
        << error.what();
  }
}

// A "[" at a line's start within an array is no table header: the reader
// gets the file, and refuses only the key that no assignment knows.
TEST(AssignmentTest, AnArrayAtALinesStartIsNoHeader) {
  try {
    ParseAssignment("x = [\n  [+1],\n  [ {a = 1} ], [\n[+2]]]\n[[case]]\n", "t.toml");
    ADD_FAILURE() << "accepted";
  } catch (const AssignmentError& error) {
    EXPECT_EQ(std::string(error.what()), "t.toml:1:1: 知らないキーです: x");
  }
}

// A line-ending backslash in a multi-line string drops the line break and
// the blanks after it, also before a character past ASCII.
TEST(AssignmentTest, ALineEndingBackslashKeepsWhatFollows) {
  const std::pair<std::string, std::string> rows[] = {
      {"\"\"\"足し算\\\n    あいう「」\\\r\n\n  é\U0001F600 \\\n  x\"\"\"", "足し算あいう「」é😀 x"},
      {"\"\"\"a\\\n\"\"\"", "a"},
      {"'''a\\\n  あ'''", "a\\\n  あ"},  // a literal string has no escapes
  };
  for (const auto& [written, text] : rows) {
    SCOPED_TRACE(written);
    EXPECT_EQ(ParseAssignment("description = " + written + "\n[[case]]\n", "t.toml").Description,
              text);
  }
}

// A file too large is refused before it is read.
TEST(AssignmentTest, ReadingRefusesAFileTooLarge) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("pelmora-large-" + std::to_string(::getpid()));
  {
    std::ofstream file(path, std::ios::binary);
    file << "[[case]]\n" << std::string(kAssignmentSizeLimit, '#') << '\n';
  }
  EXPECT_THROW(ReadAssignment(path.string()), AssignmentError);
  std::filesystem::remove(path);
}

TEST(CaseReasonText, FollowsARunsReasonWithTheWordsSet) {
  AssignmentCase entry;
  entry.Set = {{ReadWordTarget("a"), 3}, {ReadWordTarget("b"), -2}};
  struct Case {
    const char* name;
    bool pass;
    bool ran;
    std::string shown;
  };
  const Case cases[] = {
      {"passed", true, true, ""},
      {"failed run", false, true, "違います（設定: a = 3、b = -2）"},
      {"never ran", false, false, "違います"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaseResult result;
    result.Pass = c.pass;
    result.Reason = c.pass ? "" : "違います";
    if (c.ran) result.Outcome = FileOutcome::Stopped;
    EXPECT_EQ(CaseReasonText(result, entry), c.shown);
  }
  entry.Set.clear();
  CaseResult result;
  result.Reason = "違います";
  result.Outcome = FileOutcome::Stopped;
  EXPECT_EQ(CaseReasonText(result, entry), "違います");
}

}  // namespace
}  // namespace pelmora
