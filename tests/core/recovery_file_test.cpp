#include "core/files/recovery_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path Write(const WindowIdentity& window, const std::u16string& text) {
    const fs::path path = RecoveryFilePath(dir_, window);
    WriteRecoveryFile(path, {text, SourceEncoding::CodePage932, ""});
    return path;
  }
  // A file of an older version's name, "recovery-PID.pelmora".
  fs::path WriteOlder(long processId) {
    const fs::path path = dir_ / ("recovery-" + std::to_string(processId) + ".pelmora");
    WriteRecoveryFile(path, {u"older", SourceEncoding::CodePage932, ""});
    return path;
  }

  fs::path dir_;
};

TEST_F(RecoveryFolderTest, WritingMakesTheFolderAndReplacesTheFile) {
  const fs::path path = Write({kEndedProcess, 1}, u"first");
  EXPECT_EQ(fs::status(dir_).permissions() & fs::perms::all, fs::perms::owner_all);
  Write({kEndedProcess, 1}, u"second");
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

// This window is known by its process id and its start, which /proc gives
// for the parent process too.
TEST(RecoveryWindow, IsTheProcessWithItsStart) {
  EXPECT_EQ(ThisWindow().ProcessId, ::getpid());
  EXPECT_EQ(ThisWindow(), ThisWindow());
  EXPECT_EQ(RunningProcess(::getpid()), ThisWindow());
  const std::optional<WindowIdentity> parent = RunningProcess(::getppid());
  ASSERT_TRUE(parent);
  EXPECT_NE(parent->StartTime, 0u);
  EXPECT_EQ(RunningProcess(kEndedProcess), std::nullopt);
}

// Every file that this window did not write is offered, unless the window
// that wrote it still runs: its process id runs with the same start. An
// older version's file names the process id alone: it is left when no
// other process has the id, whoever may signal it, or when the id is this
// window's.
TEST_F(RecoveryFolderTest, OffersEveryFileOfAWindowThatEnded) {
  const WindowIdentity self = ThisWindow();
  const std::optional<WindowIdentity> parent = RunningProcess(::getppid());
  ASSERT_TRUE(parent);
  struct Row {
    const char* what;
    std::function<fs::path()> write;
    bool offered;
  };
  const Row rows[] = {
      {"this window's own file", [&] { return Write(self, u"own"); }, false},
      {"this process id from an earlier run",
       [&] {
         return Write({self.ProcessId, self.StartTime + 1}, u"earlier");
       },
       true},
      {"a window that still runs", [&] { return Write(*parent, u"running"); }, false},
      {"a process id given again to another process",
       [&] {
         return Write({parent->ProcessId, parent->StartTime + 1}, u"reused");
       },
       true},
      {"a process id that no process has",
       [&] {
         return Write({kEndedProcess, 5}, u"ended");
       },
       true},
      {"an older name with this window's id", [&] { return WriteOlder(self.ProcessId); }, true},
      {"an older name whose process runs, signalled or not", [&] { return WriteOlder(1); }, false},
      {"an older name whose process ended", [&] { return WriteOlder(kEndedProcess); }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(dir_);
    const fs::path path = row.write();
    EXPECT_EQ(FindLeftRecoveryFile(dir_), row.offered ? std::optional(path) : std::nullopt);
  }
}

TEST_F(RecoveryFolderTest, OffersTheNewestAndNoOtherName) {
  EXPECT_FALSE(FindLeftRecoveryFile(dir_));  // no folder
  fs::create_directories(dir_);
  for (const char* name :
       {"recovery-x.pelmora", "recovery-5-.pelmora", "recovery--5.pelmora", "recovery-5-x.pelmora",
        "recovery-5.pelmora.broken", "recovery-5.pelmora.new", "other.txt"}) {
    std::ofstream(dir_ / name) << "x";
  }
  EXPECT_FALSE(FindLeftRecoveryFile(dir_));

  const fs::path older = Write({kEndedProcess, 1}, u"older");
  fs::last_write_time(older, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const fs::path newer = Write({kEndedProcess - 1, 1}, u"newer");
  EXPECT_EQ(FindLeftRecoveryFile(dir_), newer);
  fs::remove(newer);
  EXPECT_EQ(FindLeftRecoveryFile(dir_), older);
}

// A write that broke off leaves a ".new" file; the next start removes those
// of windows that ended, and keeps those a running window may still rename.
TEST_F(RecoveryFolderTest, RemovesThePartialFilesOfEndedWindows) {
  fs::create_directories(dir_);
  const auto partial = [&](const fs::path& path) {
    fs::path file = path;
    file += ".new";
    std::ofstream(file) << "part";
    return file;
  };
  const fs::path own = partial(RecoveryFilePath(dir_, ThisWindow()));
  const fs::path running = partial(RecoveryFilePath(dir_, *RunningProcess(::getppid())));
  const fs::path ended = partial(RecoveryFilePath(dir_, {kEndedProcess, 3}));
  const fs::path older = partial(dir_ / ("recovery-" + std::to_string(kEndedProcess) + ".pelmora"));
  const fs::path other = partial(dir_ / "notes.txt");
  RemoveLeftPartialFiles(dir_);
  EXPECT_TRUE(fs::exists(own));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_FALSE(fs::exists(older));
  EXPECT_TRUE(fs::exists(other));
  RemoveLeftPartialFiles(dir_ / "missing");  // no folder: nothing to do
}

// A left file that cannot be used is renamed with ".broken" and named in
// one message, so that the next start neither offers it nor tells of it
// again.
TEST_F(RecoveryFolderTest, SetsAsideAFileThatCannotBeUsed) {
  struct Row {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string reason;
  };
  const Row rows[] = {
      {"no recovery file", [](const fs::path& p) { std::ofstream(p) << "    load A\r\n"; },
       "復元用のファイルとして読めません"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "フォルダーです"},
      {"a device that never ends", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "通常のファイルではありません"},
      {"too large",
       [](const fs::path& p) {
         std::ofstream(p) << "x";
         fs::resize_file(p, kMaxFileBytes + 1);
       },
       "ファイルが大きすぎます"},
      {"no right to read",
       [](const fs::path& p) {
         std::ofstream(p) << "x";
         fs::permissions(p, fs::perms::none);
       },
       "アクセスする権限がありません"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path path = RecoveryFilePath(dir_, {kEndedProcess, 9});
    row.make(path);
    if (row.reason == "アクセスする権限がありません" && ::access(path.c_str(), R_OK) == 0) {
      continue;  // administrator rights: run again as an unprivileged user
    }
    ASSERT_EQ(FindLeftRecoveryFile(dir_), path);
    const LeftRecovery left = ReadLeftRecoveryFile(path);
    EXPECT_FALSE(left.Source);
    EXPECT_EQ(left.Message, "ファイル「" + path.string() + ".broken」を開けません: " + row.reason);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    EXPECT_TRUE(fs::exists(fs::symlink_status(path.string() + ".broken")));
    EXPECT_FALSE(FindLeftRecoveryFile(dir_));
  }
  fs::remove_all(dir_);
  const fs::path good = Write({kEndedProcess, 9}, u"text");
  const LeftRecovery left = ReadLeftRecoveryFile(good);
  ASSERT_TRUE(left.Source);
  EXPECT_EQ(left.Source->Text, u"text");
  EXPECT_EQ(left.Message, "");
  EXPECT_TRUE(fs::exists(good));  // removed once the question is answered
}

// A write that fails on a full disk leaves neither the new file nor a
// ".new" one, and the last whole file stays.
TEST_F(RecoveryFolderTest, AFailedWriteLeavesNoPartialFile) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  fs::create_directories(dir_);
  const fs::path path = RecoveryFilePath(dir_, {kEndedProcess, 2});
  fs::create_symlink("/dev/full", path.string() + ".new");
  EXPECT_THROW(WriteRecoveryFile(path, {u"text", SourceEncoding::CodePage932, ""}), FileError);
  EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + ".new")));
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace pelmora
