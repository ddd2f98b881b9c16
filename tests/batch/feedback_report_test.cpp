#include "batch/feedback_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/text/unicode_text.h"

namespace pelmora::batch {
namespace {

const char kSumAssignment[] = R"(
[[case]]
name = "2 + 3"
set = { A = 2, B = 3 }
expect = { Sum = 5 }
)";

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

std::string AllHints(const std::u16string& source, const char* assignmentText) {
  const Assignment assignment = ParseAssignment(assignmentText, "t.toml");
  const FileGrade grade = GradeProgramText(source, assignment);
  std::string text;
  for (const std::string& hint : FeedbackHints(source, grade, assignment)) text += hint + '\n';
  return text;
}

struct HintCase {
  const char* what;
  std::vector<std::string> lines;
  std::string hint;  // a text the hints hold; empty: no hint at all
  const char* assignment = kSumAssignment;
};

const HintCase kHintCases[] = {
    {"the model",
     {"    load A", "    add B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"},
     ""},
    {"a blank line",
     {"    load A", "    add B", "    store Sum", "    stop", "  ", "A 0", "B 0", "Sum 0"},
     "5 行目: 空の行です"},
    {"a capitalised mnemonic",
     {"    Load A", "    add B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"},
     "1 行目: Load は命令になりません。命令は小文字で load と書きます"},
    {"jump minus in capitals",
     {"    load A", "    Jump Minus A", "    add B", "    store Sum", "    stop", "A 0", "B 0",
      "Sum 0"},
     "2 行目: Jump Minus は命令になりません。命令は小文字で jump minus と書きます"},
    {"a full-width space",
     {"    load A", "    add　B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"},
     "2 行目: 全角の数字か空白があります"},
    {"a full-width digit",
     {"    load A", "    add B", "    store Sum", "    stop", "A ５", "B 0", "Sum 0"},
     "5 行目: 全角の数字か空白があります"},
    {"a semicolon comment",
     {"    load A ; A を読む", "    add B", "    store Sum", "    stop", "A 0", "B 0", "Sum 0"},
     "1 行目: ; や # はコメントになりません"},
    {"a hash comment on a data line",
     {"    load A", "    add B", "    store Sum", "    stop", "A 0 # 最初の数", "B 0", "Sum 0"},
     "5 行目: ; や # はコメントになりません"},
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
    const std::string hints = AllHints(c.lines.empty() ? u"" : Source(c.lines), c.assignment);
    if (c.hint.empty()) {
      EXPECT_EQ(hints, "");
    } else {
      EXPECT_NE(hints.find(c.hint), std::string::npos) << hints;
    }
  }
}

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
  EXPECT_NE(text.find("終了: 停止しました"), std::string::npos) << text;
  EXPECT_EQ(text.find("開始:"), std::string::npos) << text;
}

TEST(FeedbackTextTest, NamesAStartOtherThanAddressZero) {
  const Assignment assignment = ParseAssignment("[[case]]\nstart = \"Go\"\n", "t.toml");
  const std::u16string source = Source({"    stop", "Go stop"});
  const std::string text =
      FeedbackText("go.pel", source, GradeProgramText(source, assignment), assignment);
  EXPECT_NE(text.find("  開始: Go\n"), std::string::npos) << text;
}

class FeedbackFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("pelmora_feedback_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(FeedbackFolderTest, NamesAreSafeAndUnique) {
  FeedbackFolder folder(folder_);
  const std::vector<std::pair<std::string, std::string>> names = {
      {"class/taro.pel", "taro.txt"},
      {"other/taro.pel", "taro-2.txt"},
      {"taro.asm", "taro-3.txt"},
      {"a\nb\x7F.pel", "a_b_.txt"},
      {"back\\slash.pel", "back_slash.txt"},
      {"bad\xFF.pel", "bad_xFF.txt"},
      {"noext", "noext.txt"},
      {"dir/.pel", ".pel.txt"},
  };
  for (const auto& [student, expected] : names) {
    EXPECT_EQ(folder.NextName(student), expected) << student;
  }
}

TEST_F(FeedbackFolderTest, MakesTheFolderAndWritesUtf8) {
  FeedbackFolder folder(folder_ / "deeper");
  const std::filesystem::path path = folder.Write("x/花子.pel", "得点: 1/1\n");
  EXPECT_EQ(path.filename().string(), "花子.txt");
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "得点: 1/1\n");
}

// Feedback written beside the programs never replaces one of them.
TEST_F(FeedbackFolderTest, PassesOverTheStudentsOwnFiles) {
  std::filesystem::create_directories(folder_);
  const std::string program = (folder_ / "taro.txt").string();
  std::ofstream(program) << "    stop\r\n";
  FeedbackFolder folder(folder_, {program});
  EXPECT_EQ(folder.Write(program, "feedback").filename().string(), "taro-2.txt");
  std::ifstream in(program);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "    stop\r");
}

// An old feedback file is replaced whole, a longer one cut to the new
// text; another name of a kept file is passed over as the file itself.
TEST_F(FeedbackFolderTest, ReplacesOldFeedbackAndPassesOverKeptFilesByAnyName) {
  std::filesystem::create_directories(folder_ / "class");
  const std::string program = (folder_ / "class" / "hanako.pel").string();
  std::ofstream(program) << "    stop\r\n";
  std::ofstream(folder_ / "taro.txt") << "an older and longer feedback text\n";
  std::filesystem::create_hard_link(program, folder_ / "hanako.txt");
  FeedbackFolder folder(folder_, {(folder_ / "class" / ".." / "class" / "hanako.pel").string()});
  EXPECT_EQ(folder.Write("class/taro.pel", "new\n"), folder_ / "taro.txt");
  EXPECT_EQ(folder.Write(program, "feedback\n"), folder_ / "hanako-2.txt");
  std::ifstream taro(folder_ / "taro.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(taro), {}), "new\n");
  std::ifstream kept(program, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "    stop\r\n");
}

// No feedback is written through a name that leads elsewhere: a link, a
// second name of another file, a pipe or a folder. The name is refused,
// what it leads to stays as it was, and the next student's file is written.
TEST_F(FeedbackFolderTest, RefusesANameThatLeadsElsewhere) {
  const std::filesystem::path outside = folder_.string() + "-outside.txt";
  struct Row {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    std::string message;  // after "フィードバック「name」"
  };
  const Row rows[] = {
      {"a link to a file outside",
       [&](const std::filesystem::path& p) { std::filesystem::create_symlink(outside, p); },
       "はリンクなので書き込みません"},
      {"a link to nothing",
       [&](const std::filesystem::path& p) {
         std::filesystem::create_symlink(folder_ / "missing.txt", p);
       },
       "はリンクなので書き込みません"},
      {"a second name of a file outside",
       [&](const std::filesystem::path& p) { std::filesystem::create_hard_link(outside, p); },
       "はほかの名前もあるファイル（ハードリンク）なので書き込みません"},
      {"a pipe", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); },
       "は通常のファイルではないので書き込みません"},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
       "は通常のファイルではないので書き込みません"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::ofstream(outside) << "outside\n";
    const std::filesystem::path entry = folder_ / "taro.txt";
    row.make(entry);
    FeedbackFolder folder(folder_);
    try {
      folder.Write("taro.pel", "feedback\n");
      ADD_FAILURE() << "written";
    } catch (const FeedbackRefused& error) {
      EXPECT_EQ(error.what(), "フィードバック「" + entry.string() + "」" + row.message);
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing.txt"));
    std::ifstream kept(outside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "outside\n");
    EXPECT_EQ(folder.Write("hanako.pel", "x"), folder_ / "hanako.txt");
  }
  std::filesystem::remove(outside);
}

TEST_F(FeedbackFolderTest, AFolderThatCannotBeMadeIsAnError) {
  std::ofstream(folder_.string()) << "a file in the way";
  FeedbackFolder folder(folder_ / "sub");
  EXPECT_THROW(folder.Write("a.pel", "x"), FeedbackError);
  std::filesystem::remove(folder_);
}

}  // namespace
}  // namespace pelmora::batch
