#include "core/files/recovery_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/file_bytes.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// A process id that no process has: above the largest the kernel gives.
constexpr long kEndedProcess = 99999999;

TEST(RecoveryFile, KeepsEveryTextEncodingAndName) {
  const RecoveredSource sources[] = {
      {u"", SourceEncoding::CodePage932, ""},
      {u"    load A\r\nA   5\r\n", SourceEncoding::Utf8WithoutMark, "/home/s/prog.pel"},
      {u"合計\r\n\U0001F600", SourceEncoding::Utf8WithMark, "名前 with\nnewline"},
      {std::u16string(u"x\0y", 3) + u"\xD800", SourceEncoding::Utf16Le, "a"},
      {u"text 3\n", SourceEncoding::Utf16Be, "name 9\n"},
  };
  for (const RecoveredSource& source : sources) {
    const std::optional<RecoveredSource> read = DecodeRecovery(EncodeRecovery(source));
    ASSERT_TRUE(read) << source.FileName;
    EXPECT_EQ(*read, source) << source.FileName;
  }
}

TEST(RecoveryFile, RefusesWhatIsNotARecoveryFile) {
  const std::string good = EncodeRecovery({u"ab", SourceEncoding::CodePage932, "n"});
  const std::string bad[] = {
      "",
      "    load A\r\n",
      good.substr(0, good.size() - 1),
      good + "x",
      "Pelmora recovery 2\nencoding cp932\nname 1\nn\ntext 4\na\0b\0\n",
      "Pelmora recovery 1\nencoding latin1\nname 1\nn\ntext 4\nabcd\n",
      "Pelmora recovery 1\nencoding cp932\nname 5\nn\ntext 4\nabcd\n",
      "Pelmora recovery 1\nencoding cp932\nname 1\nn\ntext 3\nabc\n",
      "Pelmora recovery 1\nencoding cp932\nname -1\nn\ntext 4\nabcd\n",
      "Pelmora recovery 1\nencoding cp932\nname 99999999999999999999999\n",
      "Pelmora recovery 1\nencoding cp932\ntext 4\nabcd\n",
  };
  for (const std::string& bytes : bad) EXPECT_FALSE(DecodeRecovery(bytes)) << bytes;
}

TEST(RecoveryFile, StateFolderFollowsTheEnvironment) {
  const struct {
    const char* stateHome;
    const char* home;
    fs::path folder;
  } rows[] = {
      {"/s", "/h", "/s/pelmora"},
      {nullptr, "/h", "/h/.local/state/pelmora"},
      {"", "/h", "/h/.local/state/pelmora"},
      {"relative", "/h", "/h/.local/state/pelmora"},
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(StateFolder(row.stateHome, row.home), row.folder) << row.folder;
  }
}

class RecoveryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pelmora_recovery_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path Write(long processId, const std::u16string& text) {
    const fs::path path = RecoveryFilePath(dir_, processId);
    WriteRecoveryFile(path, {text, SourceEncoding::CodePage932, ""});
    return path;
  }

  fs::path dir_;
};

TEST_F(RecoveryFolderTest, WritingMakesTheFolderAndReplacesTheFile) {
  const fs::path path = Write(kEndedProcess, u"first");
  EXPECT_EQ(fs::status(dir_).permissions() & fs::perms::all, fs::perms::owner_all);
  Write(kEndedProcess, u"second");
  const std::optional<RecoveredSource> read = DecodeRecovery(ReadFileBytes(path));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Text, u"second");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(RecoveryFolderTest, WritingIntoAFileFails) {
  std::ofstream(dir_.string() + ".file") << "x";
  EXPECT_THROW(WriteRecoveryFile(fs::path(dir_.string() + ".file") / "r", {}), FileError);
  fs::remove(dir_.string() + ".file");
}

// Only a file whose window has ended is left over; a running window's own
// file, this process's included, is not offered.
TEST_F(RecoveryFolderTest, FindsOnlyTheFilesOfEndedWindows) {
  EXPECT_FALSE(FindLeftRecoveryFile(dir_));  // no folder
  Write(::getpid(), u"own");
  Write(1, u"running");
  fs::create_directories(dir_);
  std::ofstream(dir_ / "recovery-x.pelmora") << "x";
  std::ofstream(dir_ / "other.txt") << "x";
  EXPECT_FALSE(FindLeftRecoveryFile(dir_));

  const fs::path older = Write(kEndedProcess, u"older");
  fs::last_write_time(older, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const fs::path newer = Write(kEndedProcess - 1, u"newer");
  EXPECT_EQ(FindLeftRecoveryFile(dir_), newer);
  fs::remove(newer);
  EXPECT_EQ(FindLeftRecoveryFile(dir_), older);
}

}  // namespace
}  // namespace pelmora
