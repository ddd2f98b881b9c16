/*
 * Checks FindProgramFiles, which turns a list of paths into the program files to grade. A named
 * file is kept as written, even if it does not exist. A named folder is searched in depth for .pel
 * and .txt files, which come out sorted by path at the folder's place in the list. Other files and
 * symbolic links are reported as skipped, and hidden folders are passed over unless named. A
 * folder that yields no program, or cannot be read, becomes a problem message. SetUp builds a
 * fresh tree under the temporary directory for each test, and TearDown removes it.
 */
#include "batch/folder_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pelmora::batch {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

class FolderFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name make the folder distinct for each run and each test.
    // remove_all clears whatever an earlier interrupted run left behind.
    top_ = fs::temp_directory_path() /
           ("pelmora_folders_" + std::to_string(::getpid()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(top_);
    for (const char* file : {"class/b/prog.pel", "class/a/prog.pel", "class/a/notes.md",
                             "class/a/sub/x.txt", "class/.git/y.pel", "alone.pel"}) {
      fs::create_directories((top_ / file).parent_path());
      // Every file holds the same one-line program; only the names and places matter here.
      std::ofstream(top_ / file) << "    stop\n";
    }
  }
  void TearDown() override {
    // The owner gets full rights on class again before removal, so remove_all can enter the tree.
    fs::permissions(top_ / "class", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(top_);
  }
  std::string At(const std::string& path) const { return (top_ / path).string(); }
  fs::path top_;
};

TEST_F(FolderFilesTest, AFolderStandsForItsProgramsInPathOrder) {
  // The link points at a folder that is already searched, and the expected Skipped list shows it
  // is not followed, so class/a's files appear once.
  fs::create_directory_symlink(top_ / "class/a", top_ / "class/link");
  const FoundFiles found = FindProgramFiles({At("alone.pel"), At("class"), "missing.pel"});
  EXPECT_EQ(found.Files, (Paths{At("alone.pel"), At("class/a/prog.pel"), At("class/a/sub/x.txt"),
                                At("class/b/prog.pel"), "missing.pel"}));
  // notes.md is skipped as no program, while .git/y.pel appears in neither list.
  EXPECT_EQ(found.Skipped, (Paths{At("class/a/notes.md"), At("class/link")}));
  EXPECT_TRUE(found.Problems.empty());
}

TEST_F(FolderFilesTest, AFolderWithoutProgramsIsAProblem) {
  // A hidden folder that is named is searched, since it was named.
  EXPECT_EQ(FindProgramFiles({At("class/.git")}).Files, (Paths{At("class/.git/y.pel")}));
  fs::create_directories(top_ / "notes");
  std::ofstream(top_ / "notes/n.md") << "memo\n";
  // The folder exists but holds only a .md file, so nothing is found and one problem names the
  // accepted extensions.
  const FoundFiles empty = FindProgramFiles({At("notes")});
  EXPECT_TRUE(empty.Files.empty());
  ASSERT_EQ(empty.Problems.size(), 1u);
  EXPECT_NE(empty.Problems[0].find("プログラムファイル（.pel、.txt）がありません"),
            std::string::npos);
}

// Also run as an unprivileged user, when the suite runs as root.
TEST_F(FolderFilesTest, AnUnreadableFolderIsNamedMissingRights) {
  // Root can open the folder despite its rights, so the problem would never appear.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  // The rights are restored straight after the call, before any expectation can stop the test.
  // Only class/b's file is lost; class/a's files are still found.
  fs::permissions(top_ / "class/b", fs::perms::none);
  const FoundFiles unreadable = FindProgramFiles({At("class")});
  fs::permissions(top_ / "class/b", fs::perms::owner_all);
  EXPECT_EQ(unreadable.Files, (Paths{At("class/a/prog.pel"), At("class/a/sub/x.txt")}));
  ASSERT_EQ(unreadable.Problems.size(), 1u);
  EXPECT_NE(unreadable.Problems[0].find("を読めません"), std::string::npos);
}

}  // namespace
}  // namespace pelmora::batch
