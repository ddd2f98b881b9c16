#include "core/files/file_save.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/file_bytes.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class FileSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pelmora_file_save_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "folder");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_ / "folder", fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The message of the FileError that the in-place write throws.
  static std::string SaveError(const fs::path& path, const std::string& bytes,
                               const fs::path& copyFolder) {
    try {
      WriteFileInPlace(path, bytes, copyFolder);
    } catch (const FileError& e) {
      return e.what();
    }
    ADD_FAILURE() << "no error for " << path;
    return {};
  }

  fs::path dir_;
};

TEST_F(FileSaveTest, WritesInPlaceAndLeavesNoCopy) {
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } rows[] = {
      {"longer", "old", std::string(100000, 'n')},
      {"shorter", std::string(100000, 'o'), "new"},
      {"empty", "old content", ""},
      {"from empty", "", "new"},
  };
  for (const auto& row : rows) {
    const fs::path path = Write(dir_ / "folder" / row.name, row.before);
    const fs::path copies = dir_ / "state" / "pelmora";
    WriteFileInPlace(path, row.after, copies);
    EXPECT_EQ(ReadFileBytes(path), row.after) << row.name;
    EXPECT_TRUE(fs::is_directory(copies)) << row.name;
    EXPECT_TRUE(fs::is_empty(copies)) << row.name;
  }
}

// Without its copy the file is not touched.
TEST_F(FileSaveTest, NoCopyNoWrite) {
  const fs::path path = Write(dir_ / "folder" / "prog.pel", "old");
  const fs::path blocked = Write(dir_ / "blocked", "a file where the folder would be");
  const struct {
    const char* name;
    fs::path copyFolder;
    std::string reason;
  } rows[] = {
      {"no state folder", "", "ファイルまたはフォルダーが見つかりません"},
      {"state folder below a file", blocked / "pelmora", "途中の名前がフォルダーではありません"},
  };
  for (const auto& row : rows) {
    const std::string message = SaveError(path, "new", row.copyFolder);
    EXPECT_EQ(
        message.rfind("ファイル「" + path.string() + "」を保存できません: 元の内容の控えを「", 0),
        0u)
        << message;
    EXPECT_TRUE(message.ends_with(row.reason)) << message;
    EXPECT_EQ(ReadFileBytes(path), "old") << row.name;
  }
}

TEST_F(FileSaveTest, MissingFileOrFolderIsNamed) {
  EXPECT_EQ(SaveError(dir_ / "missing", "new", dir_ / "state"),
            "ファイル「" + (dir_ / "missing").string() +
                "」を保存できません: ファイルまたはフォルダーが見つかりません");
  EXPECT_EQ(SaveError(dir_ / "folder", "new", dir_ / "state"),
            "ファイル「" + (dir_ / "folder").string() + "」を保存できません: フォルダーです");
}

TEST(OverwriteQuestion, NamesTheFileAsTheFileMessagesDo) {
  EXPECT_EQ(OverwriteQuestionText("/home/s/a.pel"),
            "ファイル「/home/s/a.pel」は既に存在します。置き換えますか?");
}

// Root may write into any folder; the unprivileged run meets the rights.
TEST_F(FileSaveTest, MissingRightsDecideTheInPlaceWrite) {
  const fs::path writable = Write(dir_ / "folder" / "writable", "x");
  const fs::path readOnly = Write(dir_ / "folder" / "read-only", "x");
  fs::permissions(readOnly, fs::perms::owner_read);
  fs::create_directories(dir_ / "folder" / "sub");
  EXPECT_FALSE(TakesOnlyInPlaceWrites(writable));
  fs::permissions(dir_ / "folder", fs::perms::owner_read | fs::perms::owner_exec);
  if (::access((dir_ / "folder").c_str(), W_OK) == 0) GTEST_SKIP() << "running as root";
  const struct {
    fs::path path;
    bool inPlace;
  } rows[] = {
      {writable, true},
      {readOnly, false},
      {dir_ / "folder" / "missing", false},
      {dir_ / "folder" / "sub", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TakesOnlyInPlaceWrites(row.path), row.inPlace) << row.path;
  }
  WriteFileInPlace(writable, "new content", dir_ / "state");
  EXPECT_EQ(ReadFileBytes(writable), "new content");
}

}  // namespace
}  // namespace pelmora
