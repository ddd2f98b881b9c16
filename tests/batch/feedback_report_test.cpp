#include "batch/feedback_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pelmora::batch {
namespace {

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

TEST_F(FeedbackFolderTest, MakesTheFolderAndWritesUtf8) {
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
  EXPECT_EQ(folder.Write(0, "feedback").filename().string(), "taro-3.txt");
  EXPECT_EQ(folder.Name(1), "taro-2.txt");
  std::ifstream in(program);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "    stop\r");
}

TEST_F(FeedbackFolderTest, AFolderThatCannotBeMadeIsAnError) {
  std::ofstream(folder_.string()) << "a file in the way";
  FeedbackFolder folder(folder_ / "sub", {"a.pel"});
  EXPECT_THROW(folder.Write(0, "x"), FeedbackError);
  std::filesystem::remove(folder_);
}

}  // namespace
}  // namespace pelmora::batch
