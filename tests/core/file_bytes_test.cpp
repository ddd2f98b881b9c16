/*
 * Checks, against real files, that ReadFileBytes returns every byte of a regular file and that
 * each refusal comes out as a FileError whose message names the path and gives a Japanese reason
 * from FileErrorReason. The FileBytesTest fixture gives each test its own folder under the
 * temporary directory and removes it afterwards. Write puts bytes there, and ReadError turns the
 * expected throw into its message, recording a failure when nothing is thrown. The last test shows
 * that ReadSourceFile goes through the same reader and reports the same messages.
 */
#include "core/files/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/source_file.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class FileBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep separate tests and concurrent runs out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("pelmora_file_bytes_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    // Gives the file that UnreadableFileNamesMissingRights locks its owner's rights back before
    // the folder is removed; the error code is ignored because most tests never create that file.
    fs::permissions(dir_ / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller reads the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The message of the FileError that reading the path throws.
  static std::string ReadError(const fs::path& path) {
    try {
      ReadFileBytes(path);
    } catch (const FileError& e) {
      return e.what();
    }
    // Reached only when ReadFileBytes returned normally; the empty string then also fails the
    // caller's comparison.
    ADD_FAILURE() << "no error for " << path;
    return {};
  }

  fs::path dir_;
};

TEST(FileErrorReason, NamesEachSystemErrorInJapanese) {
  struct Row {
    int errorNumber;
    const char* reason;
  };
  const Row rows[] = {
      {0, "原因がわかりません"},
      {kNotRegularFile, "通常のファイルではありません"},
      {ENOENT, "ファイルまたはフォルダーが見つかりません"},
      {EACCES, "アクセスする権限がありません"},
      {EPERM, "アクセスする権限がありません"},
      {EISDIR, "フォルダーです"},
      {ENOTDIR, "途中の名前がフォルダーではありません"},
      {ENAMETOOLONG, "名前が長すぎます"},
      {ENOSPC, "ディスクの空き領域が足りません"},
      {EROFS, "読み取り専用の場所です"},
      {EFBIG, "ファイルが大きすぎます"},
      {EMFILE, "開いているファイルが多すぎます"},
      {ENFILE, "開いているファイルが多すぎます"},
      {EIO, "入出力エラーが起きました"},
      {ENOMEM, "メモリーが足りません"},
      {EBUSY, "ほかのプログラムが使用中です"},
      {ETXTBSY, "ほかのプログラムが使用中です"},
      {EDQUOT, "使用できるディスクの容量を超えました"},
      {ESTALE, "ネットワーク上のファイルに届きません"},
      {ENXIO, "装置が見つかりません。外されていないか確かめてください"},
      {EEXIST, "同じ名前のものがすでにあります"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.errorNumber);
    EXPECT_EQ(FileErrorReason(row.errorNumber), row.reason);
  }
  // Any other number is named with the system's own text.
  EXPECT_EQ(FileErrorReason(EXDEV).rfind("エラー番号 " + std::to_string(EXDEV) + " (", 0), 0u);
}

TEST_F(FileBytesTest, ReadsEveryByteOfSmallAndLargeFiles) {
  using namespace std::string_literals;
  // An empty file, bytes that must come back untranslated (NUL, 0xFF, CR LF), and a 200003-byte
  // file whose tail must survive however the read is split.
  const std::string rows[] = {""s, "a\0\xFF\r\n"s, std::string(200000, '\x83') + "end"};
  for (const std::string& bytes : rows) {
    SCOPED_TRACE(bytes.size());
    // Each row reuses file.txt; ofstream truncates it, so no bytes from the previous row remain.
    EXPECT_EQ(ReadFileBytes(Write("file.txt", bytes)), bytes);
  }
}

TEST_F(FileBytesTest, ErrorsNameTheFileAndTheReasonInJapanese) {
  const fs::path missing = dir_ / "ない.txt";
  EXPECT_EQ(ReadError(missing), "ファイル「" + missing.string() +
                                    "」を開けません: ファイルまたはフォルダーが見つかりません");
  EXPECT_EQ(ReadError(dir_), "ファイル「" + dir_.string() + "」を開けません: フォルダーです");
}

TEST_F(FileBytesTest, PipesAndDevicesAreRefusedWithoutReading) {
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A link is judged by what it opens, not by its own name.
  const fs::path pipeLink = dir_ / "pipe.pel";
  const fs::path zeroLink = dir_ / "zero.pel";
  fs::create_symlink(pipe, pipeLink);
  fs::create_symlink("/dev/zero", zeroLink);
  // Opening a FIFO that has no writer for reading would block, and /dev/zero never ends, so these
  // rows finish only if the file type is checked before any read; the links show that the check
  // applies to the file opened, not to the name.
  for (const fs::path& path : {pipe, fs::path("/dev/zero"), pipeLink, zeroLink}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadError(path),
              "ファイル「" + path.string() + "」を開けません: 通常のファイルではありません");
  }
}

TEST_F(FileBytesTest, FilesOverTheLimitAreRefused) {
  struct Case {
    const char* name;
    std::uintmax_t size;
    bool read;
  };
  const Case cases[] = {
      {"atTheLimit", kMaxFileBytes, true},
      {"oneByteOver", kMaxFileBytes + 1, false},
      {"farOver", std::uintmax_t{1} << 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Write(std::string(c.name) + ".pel", "");
    fs::resize_file(path, c.size);  // sparse: no disk space taken
    if (c.read) {
      EXPECT_EQ(ReadFileBytes(path).size(), c.size);
    } else {
      EXPECT_EQ(ReadError(path),
                "ファイル「" + path.string() + "」を開けません: ファイルが大きすぎます");
    }
    fs::remove(path);
  }
}

// /proc/self/pagemap is a regular file that gives its size as 0 and reads
// on for gigabytes: the reader stops one byte past the limit.
TEST_F(FileBytesTest, AFileThatNeverEndsIsRefusedAtTheLimit) {
  const fs::path target = "/proc/self/pagemap";
  std::error_code error;
  // Skipped where /proc is absent or the file cannot be read, so the refusal cannot come from some
  // other error.
  if (!fs::is_regular_file(target, error) || ::access(target.c_str(), R_OK) != 0) {
    GTEST_SKIP() << "no readable " << target;
  }
  const fs::path link = dir_ / "pagemap.pel";
  fs::create_symlink(target, link);
  EXPECT_EQ(ReadError(link),
            "ファイル「" + link.string() + "」を開けません: ファイルが大きすぎます");
}

TEST_F(FileBytesTest, UnreadableFileNamesMissingRights) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may read every file";
  const fs::path path = Write("locked", "x");
  // With no rights at all, opening fails with EACCES for any user but root, which is skipped
  // above.
  fs::permissions(path, fs::perms::none);
  EXPECT_NE(ReadError(path).find("アクセスする権限がありません"), std::string::npos);
}

// The one reader of program files for the window and the batch runner.
TEST_F(FileBytesTest, SourceFileIsReadAndDecodedWithTheSameErrors) {
  // The LF comes back as CR LF, and the encoding is reported as UTF-8 without a mark.
  const SourceText read = ReadSourceFile(Write("値.txt", "\xE5\x80\xA4 5\n"));
  EXPECT_EQ(read.Text, u"値 5\r\n");
  EXPECT_EQ(read.Encoding, SourceEncoding::Utf8WithoutMark);
  try {
    ReadSourceFile(dir_);
    ADD_FAILURE() << "no error for a folder";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "ファイル「" + dir_.string() + "」を開けません: フォルダーです");
  }
}

}  // namespace
}  // namespace pelmora
