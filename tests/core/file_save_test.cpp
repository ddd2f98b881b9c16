/*
 * Exercises the save on the real file system: the in-place write, which copies the old content to
 * a state folder before overwriting; SaveFile, which replaces a file that has one name with a new
 * file carrying its rights, and writes a file that has several names in place; following links to
 * the file to save; and the Japanese texts for questions and notes. FileSaveTest gives each test a
 * folder under the temporary directory, with a subfolder named folder whose rights some tests take
 * away; TearDown gives those rights back before removing everything. Tests that need a second user
 * run only as root, where AsUser65534 runs code in a child process that drops to user 65534 and
 * sends a string back through a pipe.
 */
#include "core/files/file_save.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/files/file_bytes.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class FileSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keyed by process id and test name. Saves happen in the subfolder folder, while state folders
    // are made beside it, so taking write rights from folder does not block the copies.
    dir_ = fs::temp_directory_path() /
           ("pelmora_file_save_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "folder");
  }
  void TearDown() override {
    std::error_code ignored;
    // Some tests leave folder readable and searchable only; without write rights on it, remove_all
    // could not delete its entries.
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
    // Reached only when the write returned normally; the empty string then fails the caller's
    // comparison as well.
    ADD_FAILURE() << "no error for " << path;
    return {};
  }

  fs::path dir_;
};

TEST_F(FileSaveTest, WritesInPlaceAndLeavesNoCopy) {
  // Growing, shrinking (the old tail must be cut off), emptying, and writing into an empty file.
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
    // dir_/state/pelmora does not exist before the first row; the checks below show that the write
    // creates it and leaves no copy behind after a successful write.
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
  // A regular file stands where a folder would be needed, so a copy folder below it fails with
  // ENOTDIR.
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
    // rfind at position 0 is a prefix test: the copy's own path sits between this prefix and the
    // reason, so only the two ends are compared.
    EXPECT_EQ(
        message.rfind("ファイル「" + path.string() + "」を保存できません: 元の内容の控えを「", 0),
        0u)
        << message;
    EXPECT_TRUE(message.ends_with(row.reason)) << message;
    // The old content remains, so the copy is made before the file is opened for writing.
    EXPECT_EQ(ReadFileBytes(path), "old") << row.name;
  }
}

TEST_F(FileSaveTest, MissingFileOrFolderIsNamed) {
  // The in-place write never creates a missing file; a folder is refused with EISDIR.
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
  // While folder still takes new files, the save need not fall back to writing in place.
  EXPECT_FALSE(TakesOnlyInPlaceWrites(writable));
  fs::permissions(dir_ / "folder", fs::perms::owner_read | fs::perms::owner_exec);
  // Write rights were taken from folder just above; if access still grants them, the process is
  // root and the rows below would not hold.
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
  // Only an existing, writable regular file in a folder that takes no new files gives true; a
  // read-only file, a missing name and a subfolder give false.
  for (const auto& row : rows) {
    EXPECT_EQ(TakesOnlyInPlaceWrites(row.path), row.inPlace) << row.path;
  }
  // The in-place write still succeeds because its copy goes to dir_/state, outside the locked
  // folder.
  WriteFileInPlace(writable, "new content", dir_ / "state");
  EXPECT_EQ(ReadFileBytes(writable), "new content");
}

// ---------------------------------------------------------------------------
// The save: a name followed to its file, and the file replaced.

std::string SaveFileError(const fs::path& path, const std::string& bytes) {
  // Any FileError becomes its message and success becomes the word saved, so every outcome can be
  // compared as one string.
  try {
    SaveFile(path, bytes, fs::temp_directory_path() / "pelmora-unused-copies");
  } catch (const FileError& e) {
    return e.what();
  }
  return "saved";
}

struct stat StatusOf(const fs::path& path) {
  // lstat reports a link itself rather than its target, and st_ino shows whether a save replaced
  // the file or rewrote it.
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// Runs the function in a child process as user 65534, and returns what it
// returned there. Only root may do so.
std::string AsUser65534(const std::function<std::string()>& run) {
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    std::string result = "no user 65534";
    // Groups are dropped before the user: once setuid gives up root, setgroups and setgid would be
    // refused. If any of them fails, the fixed text is returned and the caller's comparison fails.
    if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) {
      result = run();
    }
    // _exit skips the atexit handlers and static destructors that the child inherited from the
    // test process.
    if (::write(pipe[1], result.data(), result.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string result;
  char buffer[256];
  // read returns 0 only once every write end is closed: the parent's was closed just above and the
  // child's when it exits, so result gets all the child wrote.
  for (ssize_t count; (count = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
    result.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(pipe[0]);
  ::waitpid(child, nullptr, 0);
  return result;
}

// A new file gets the rights the umask leaves; an old one of one name is
// replaced by a new file with its rights; one of several names is written
// in place, so that every name shows the new text.
TEST_F(FileSaveTest, SaveReplacesTheFileAndKeepsItsRightsAndNames) {
  // A fixed mask makes a new file's rights predictable: 0666 with 022 masked off is 0644. The old
  // mask is put back at the end.
  const mode_t mask = ::umask(022);
  const fs::path fresh = dir_ / "folder" / "new.pel";
  EXPECT_EQ(SaveFileError(fresh, "new"), "saved");
  EXPECT_EQ(StatusOf(fresh).st_mode & 07777, 0644u);

  const fs::path old = Write(dir_ / "folder" / "old.pel", std::string(5000, 'o'));
  ::chmod(old.c_str(), 0640);
  // The inode number before the save; a different one afterwards shows that a new file was renamed
  // over the name, while 0640 shows that its rights were carried over.
  const ino_t oldNumber = StatusOf(old).st_ino;
  EXPECT_EQ(SaveFileError(old, "new"), "saved");
  EXPECT_EQ(ReadFileBytes(old), "new");
  EXPECT_EQ(StatusOf(old).st_mode & 07777, 0640u);
  EXPECT_NE(StatusOf(old).st_ino, oldNumber);

  const fs::path linked = Write(dir_ / "folder" / "linked.pel", "old");
  // A second hard link gives the file two names, so the unchanged inode and the new text under the
  // other name show the in-place path.
  fs::create_hard_link(linked, dir_ / "other name.pel");
  const ino_t linkedNumber = StatusOf(linked).st_ino;
  EXPECT_EQ(SaveFileError(linked, "new text"), "saved");
  EXPECT_EQ(StatusOf(linked).st_ino, linkedNumber);
  EXPECT_EQ(ReadFileBytes(dir_ / "other name.pel"), "new text");

  // Nothing but the files saved is left in the folder.
  std::vector<std::string> names;
  // Any temporary file that a save left in the folder would show up as an extra name here.
  for (const auto& entry : fs::directory_iterator(dir_ / "folder")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"linked.pel", "new.pel", "old.pel"}));
  ::umask(mask);
}

TEST_F(FileSaveTest, SaveRefusesWhatIsNoFileToReplace) {
  const fs::path pipe = dir_ / "folder" / "pipe";
  // The FIFO, /dev/null and the folder exist but are not regular files; the last two rows fail on
  // a missing or non-folder parent.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Write(dir_ / "file", "x");
  const struct {
    fs::path path;
    std::string reason;
  } rows[] = {
      {pipe, "通常のファイルではありません"},
      {"/dev/null", "通常のファイルではありません"},
      {dir_ / "folder", "フォルダーです"},
      {dir_ / "missing" / "a.pel", "ファイルまたはフォルダーが見つかりません"},
      {dir_ / "file" / "a.pel", "途中の名前がフォルダーではありません"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(SaveFileError(row.path, "new"),
              "ファイル「" + row.path.string() + "」を保存できません: " + row.reason);
  }
  // The pipe is still a FIFO, so the refusal happened before any rename or write replaced it.
  EXPECT_EQ(StatusOf(pipe).st_mode & S_IFMT, static_cast<mode_t>(S_IFIFO));
  EXPECT_EQ(ReadFileBytes(dir_ / "file"), "x");
}

// A folder that takes no new files: a writable file is written in place, a
// read-only one is refused.
TEST_F(FileSaveTest, SaveIntoAFolderWithMissingRights) {
  const fs::path writable = Write(dir_ / "folder" / "writable", "old");
  const fs::path readOnly = Write(dir_ / "folder" / "read-only", "old");
  fs::permissions(readOnly, fs::perms::owner_read);
  // The folder is made readable and searchable only, so no new file can be created in it and only
  // in-place writes remain.
  fs::permissions(dir_ / "folder", fs::perms::owner_read | fs::perms::owner_exec);
  if (::access((dir_ / "folder").c_str(), W_OK) == 0) GTEST_SKIP() << "running as root";
  EXPECT_EQ(SaveFileError(writable, "new"), "saved");
  EXPECT_EQ(ReadFileBytes(writable), "new");
  // A file the user cannot write cannot be saved in place, and no temporary file can be made, so
  // the save fails with EACCES and the old content stays.
  EXPECT_EQ(SaveFileError(readOnly, "new"),
            "ファイル「" + readOnly.string() + "」を保存できません: アクセスする権限がありません");
  EXPECT_EQ(ReadFileBytes(readOnly), "old");
}

// The owner and group are kept where the user may give them: root saving
// over another user's file. Another user saving over root's file that it
// may write cannot, and is told so.
TEST_F(FileSaveTest, SaveKeepsTheOwnerWhereTheUserMay) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's file";
  const fs::path theirs = Write(dir_ / "folder" / "theirs.pel", "old");
  // A file owned by user and group 65534 with rights 0640; as root, the save can give the new file
  // that owner, group and those rights, so both are kept and the note is empty.
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(theirs.c_str(), 0640), 0);
  const SavedFile kept = SaveFile(theirs, "new", dir_ / "state");
  EXPECT_TRUE(kept.OwnerKept && kept.ModeKept);
  EXPECT_EQ(SavedFileKeptNote(kept), u"");
  EXPECT_EQ(StatusOf(theirs).st_uid, 65534u);
  EXPECT_EQ(StatusOf(theirs).st_gid, 65534u);
  EXPECT_EQ(StatusOf(theirs).st_mode & 07777, 0640u);

  // dir_ must be searchable and folder writable by everyone so that user 65534 can reach the file
  // and create its replacement; the file's rights 0666 let that user write it.
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir_ / "folder").c_str(), 0777), 0);
  const fs::path roots = Write(dir_ / "folder" / "roots.pel", "old");
  ASSERT_EQ(::chmod(roots.c_str(), 0666), 0);
  const std::string note = AsUser65534([&] {
    // User 65534 cannot hand the new file to root, so OwnerKept is false and the note says so,
    // while the rights 0666 are still carried over.
    const SavedFile saved = SaveFile(roots, "new", dir_ / "folder" / "state");
    return Utf16ToUtf8(SavedFileKeptNote(saved));
  });
  EXPECT_EQ(note, "元のファイルの所有者を保てませんでした");
  EXPECT_EQ(ReadFileBytes(roots), "new");
  // The name now leads to the new file that user 65534 created, which shows that the replacement
  // happened even though the owner could not be kept.
  EXPECT_EQ(StatusOf(roots).st_uid, 65534u);
  EXPECT_EQ(StatusOf(roots).st_mode & 07777, 0666u);
}

TEST(SaveNotes, TellWhatWasNotKept) {
  // The braces fill OwnerKept and then ModeKept; when both are lost, the two notes are joined with
  // a Japanese full stop.
  EXPECT_EQ(SavedFileKeptNote({true, true}), u"");
  EXPECT_EQ(SavedFileKeptNote({false, true}), u"元のファイルの所有者を保てませんでした");
  EXPECT_EQ(SavedFileKeptNote({true, false}), u"元のファイルのアクセス権を保てませんでした");
  EXPECT_EQ(SavedFileKeptNote({false, false}),
            u"元のファイルの所有者を保てませんでした。元のファイルのアクセス権を保てませんでした");
  EXPECT_EQ(LinkQuestionText("/s/a.pel", "/t/b.pel"),
            "ファイル「/s/a.pel」は「/t/b.pel」へのリンクです。リンク先を置き換えますか?");
}

// The user's own links are followed to the file they lead to, through
// relative targets and chains; a circle of links is refused.
TEST_F(FileSaveTest, SaveFollowsTheUsersOwnLinks) {
  const fs::path file = Write(dir_ / "folder" / "prog.pel", "x");
  // The relative target is resolved against the link's own folder, dir_, not against the working
  // directory.
  fs::create_symlink("folder/prog.pel", dir_ / "link");
  fs::create_symlink(dir_ / "link", dir_ / "chain");
  // A dangling link still gives a target: the file it names is created by the save.
  fs::create_symlink("folder/missing.pel", dir_ / "dangling");
  fs::create_symlink("circle-b", dir_ / "circle-a");
  fs::create_symlink("circle-a", dir_ / "circle-b");
  // The temporary directory may itself be reached through a link, so names reached by following a
  // link are compared with the resolved path, while names with no link are returned as given.
  const fs::path real = fs::canonical(dir_);
  const struct {
    fs::path name;
    fs::path file;
    bool throughLink;
  } rows[] = {
      {file, file, false},
      {dir_ / "new.pel", dir_ / "new.pel", false},
      {dir_ / "link", real / "folder" / "prog.pel", true},
      {dir_ / "chain", real / "folder" / "prog.pel", true},
      {dir_ / "dangling", real / "folder" / "missing.pel", true},
  };
  for (const auto& row : rows) {
    const SaveTarget target = FindSaveTarget(row.name);
    EXPECT_EQ(target.File, row.file) << row.name;
    EXPECT_EQ(target.ThroughLink, row.throughLink) << row.name;
  }
  try {
    // Two links that point at each other never reach a file and are refused with the message for
    // too many links or a loop.
    FindSaveTarget(dir_ / "circle-a");
    ADD_FAILURE() << "followed";
  } catch (const FileError& error) {
    EXPECT_EQ(error.what(), "ファイル「" + (dir_ / "circle-a").string() +
                                "」を保存できません: リンクが多すぎるか、循環しています");
  }
}

// Another user's link is not followed in a folder that is sticky or that
// others may write, unless that user owns the folder: someone who may put
// files there could lead the save to any file of this user's.
TEST_F(FileSaveTest, SaveRefusesAnotherUsersLinkInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's link";
  const fs::path target = Write(dir_ / "target.pel", "mine");
  const struct {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    bool followed;
  } rows[] = {
      {"sticky and writable by all, as /tmp", 01777, 0, false},
      {"writable by all", 0777, 0, false},
      {"sticky and writable by the group, a class folder", 01770, 0, false},
      {"the link's owner's own shared folder", 01777, 65534, true},
      {"a folder only its owner may write", 0755, 0, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path folder = dir_ / "shared";
    // Recreated for each row so that the previous row's owner and rights do not carry over.
    fs::remove_all(folder);
    fs::create_directory(folder);
    const fs::path link = folder / "prog.pel";
    fs::create_symlink(target, link);
    // lchown changes the owner of the link itself rather than of target.pel, which stays root's.
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(folder.c_str(), row.folderOwner, 0), 0);
    ASSERT_EQ(::chmod(folder.c_str(), row.folderMode), 0);
    try {
      // Where the row expects refusal, the throw skips these checks and is compared in the handler
      // below.
      EXPECT_EQ(FindSaveTarget(link).File, fs::canonical(target));
      EXPECT_TRUE(row.followed);
    } catch (const FileError& error) {
      EXPECT_FALSE(row.followed);
      EXPECT_EQ(error.what(), "ファイル「" + link.string() +
                                  "」を保存できません: "
                                  "ほかのユーザーが共有のフォルダーに置いたリンクです");
    }
    // Finding the target only resolves names; the file is never written.
    EXPECT_EQ(ReadFileBytes(target), "mine");
  }
}

}  // namespace
}  // namespace pelmora
