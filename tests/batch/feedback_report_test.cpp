/*
 * Tests FeedbackFolder, which is built from an output folder, the program paths and optionally
 * other paths a run reads. Its Write puts one student's text, chosen by index, into "<stem>.txt"
 * in that folder. A name already taken by a program, the assignment or a model is passed over for
 * "-2", "-3" and so on, including when it is taken through another path or a hard link. Old
 * feedback is overwritten whole. Links, hard links to other files, pipes and folders are refused
 * with FeedbackRefused, and later writes still work. Each test gets its own temporary folder,
 * which is cleared before and after.
 */
#include "batch/feedback_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace pelmora::batch {
namespace {

class FeedbackFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test name keep tests and runs from sharing a folder. The remove_all
    // below clears anything left by an earlier run.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("pelmora_feedback_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(FeedbackFolderTest, MakesTheFolderAndWritesUtf8) {
  // The "deeper" folder does not exist yet, so Write has to create it. Only the file name's stem
  // is used: "x/花子.pel" gives "花子.txt".
  FeedbackFolder folder(folder_ / "deeper", {"x/花子.pel"});
  const std::filesystem::path path = folder.Write(0, "得点: 1/1\n");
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
  const std::string other = (folder_ / "sub" / "taro-2.pel").string();
  FeedbackFolder folder(folder_, {program, other});
  // taro.txt is the program itself, and "taro-2.txt" is the name chosen for index 1, so index 0
  // moves on to taro-3.txt.
  EXPECT_EQ(folder.Write(0, "feedback").filename().string(), "taro-3.txt");
  // Name gives the chosen file name without writing anything.
  EXPECT_EQ(folder.Name(1), "taro-2.txt");
  std::ifstream in(program);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "    stop\r");
}

// The other files a run reads, the assignment and the model solutions, are
// kept as the students' are, also through a second name.
TEST_F(FeedbackFolderTest, PassesOverTheAssignmentAndTheModels) {
  std::filesystem::create_directories(folder_);
  const std::string model = (folder_ / "model.txt").string();
  std::ofstream(model) << "    stop\r\n";
  std::ofstream(folder_ / "sum.toml") << "[[case]]\n";
  // sum.txt is a second name of sum.toml, so it counts as taken even though no listed path spells
  // it.
  std::filesystem::create_hard_link(folder_ / "sum.toml", folder_ / "sum.txt");
  FeedbackFolder folder(folder_, {"class/model.pel", "class/sum.pel"},
                        {(folder_ / "sum.toml").string(), model});
  // model.txt is the model solution itself, so index 0's feedback goes to model-2.txt.
  EXPECT_EQ(folder.Write(0, "feedback\n"), folder_ / "model-2.txt");
  EXPECT_EQ(folder.Write(1, "feedback\n"), folder_ / "sum-2.txt");
  std::ifstream kept(model, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "    stop\r\n");
  std::ifstream assignment(folder_ / "sum.toml", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(assignment), {}), "[[case]]\n");
}

// An old feedback file is replaced whole, a longer one cut to the new
// text; another name of a kept file is passed over as the file itself.
TEST_F(FeedbackFolderTest, ReplacesOldFeedbackAndPassesOverKeptFilesByAnyName) {
  std::filesystem::create_directories(folder_ / "class");
  const std::string program = (folder_ / "class" / "hanako.pel").string();
  std::ofstream(program) << "    stop\r\n";
  std::ofstream(folder_ / "taro.txt") << "an older and longer feedback text\n";
  std::filesystem::create_hard_link(program, folder_ / "hanako.txt");
  FeedbackFolder folder(
      folder_, {"class/taro.pel", (folder_ / "class" / ".." / "class" / "hanako.pel").string()});
  // taro.txt is old feedback, not a kept file, so it is reused. The check below shows it is cut
  // down to the new text.
  EXPECT_EQ(folder.Write(0, "new\n"), folder_ / "taro.txt");
  EXPECT_EQ(folder.Write(1, "feedback\n"), folder_ / "hanako-2.txt");
  std::ifstream taro(folder_ / "taro.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(taro), {}), "new\n");
  std::ifstream kept(program, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "    stop\r\n");
}

// No feedback is written through a name that leads elsewhere: a link, a
// second name of another file, a pipe or a folder. The name is refused,
// what it leads to stays as it was, and the next student's file is written.
TEST_F(FeedbackFolderTest, RefusesANameThatLeadsElsewhere) {
  // The outside file sits beside the folder rather than in it, so the per-row remove_all leaves it
  // in place for the content check.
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
    // Each row starts with an empty folder and a fresh outside file, so one row's entry cannot
    // affect the next.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::ofstream(outside) << "outside\n";
    const std::filesystem::path entry = folder_ / "taro.txt";
    row.make(entry);
    FeedbackFolder folder(folder_, {"taro.pel", "hanako.pel"});
    try {
      folder.Write(0, "feedback\n");
      ADD_FAILURE() << "written";
    } catch (const FeedbackRefused& error) {
      EXPECT_EQ(error.what(), "フィードバック「" + entry.string() + "」" + row.message);
    }
    // For the dangling link, the refused write must not create the link's target.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing.txt"));
    std::ifstream kept(outside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "outside\n");
    // A refusal affects only that one name; index 1 is still written to hanako.txt.
    EXPECT_EQ(folder.Write(1, "x"), folder_ / "hanako.txt");
  }
  std::filesystem::remove(outside);
}

TEST_F(FeedbackFolderTest, AFolderThatCannotBeMadeIsAnError) {
  // A plain file at folder_ blocks creating folder_/sub, so the failure shows up as FeedbackError
  // from Write, not from the constructor.
  std::ofstream(folder_.string()) << "a file in the way";
  FeedbackFolder folder(folder_ / "sub", {"a.pel"});
  EXPECT_THROW(folder.Write(0, "x"), FeedbackError);
  std::filesystem::remove(folder_);
}

}  // namespace
}  // namespace pelmora::batch
