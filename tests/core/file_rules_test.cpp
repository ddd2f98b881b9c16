// The save's and the recovery file's rules over a platform in memory, where
// each step can be made to fail: what is kept, put back, removed and said.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_bytes.h"
#include "core/files/file_save.h"
#include "core/files/recovery_file.h"
#include "memory_platform.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using test::MemoryPlatform;
using Step = MemoryPlatform::Step;

constexpr const char* kFile = "/class/a.pel";
constexpr const char* kCopy = "/state/original-4321-a.pel";
const std::string kOld = "old content";

// The class folder with a.pel of the user's.
void AddClass(MemoryPlatform& platform) {
  platform.AddFolder("/class", platform.User);
  platform.AddFile(kFile, kOld, platform.User, platform.UserGroup);
}

// The message of the save's FileError; empty when it saved.
std::string SaveMessage(MemoryPlatform& platform, const std::string& bytes) {
  try {
    SaveFile(kFile, bytes, "/state", platform);
  } catch (const FileError& error) {
    return error.what();
  }
  return "";
}

std::string Refused(const std::string& reason) {
  return std::string("ファイル「") + kFile + "」を保存できません: " + reason;
}

// A file of two names is written in place, after its old content is copied
// to the state folder; a step that fails after the file changed puts the old
// content back, and the copy stays only when that failed too.
TEST(InPlaceSave, PutsBackWhatAFailedStepChanged) {
  const std::string copyFailed =
      Refused(std::string("元の内容の控えを「") + kCopy + "」に作れません: ");
  struct Row {
    const char* what;
    Step step;
    fs::path at;
    int error;
    int times;
    std::size_t written;
    std::string message;
    std::optional<std::string> file;  // nothing: not checked
    std::optional<std::string> copy;  // nothing: removed
  };
  const Row rows[] = {
      {"no failure", Step::Open, "/elsewhere", 0, 1, 0, "", "new", std::nullopt},
      {"the state folder refused", Step::Folders, "/state", EROFS, 1, 0,
       copyFailed + "読み取り専用の場所です", kOld, std::nullopt},
      {"no copy", Step::Open, kCopy, EACCES, 1, 0, copyFailed + "アクセスする権限がありません",
       kOld, std::nullopt},
      {"a copy cut short", Step::Write, kCopy, ENOSPC, 1, 3,
       copyFailed + "ディスクの空き領域が足りません", kOld, std::nullopt},
      {"a write that changed nothing", Step::Write, kFile, EIO, 1, 0,
       Refused("入出力エラーが起きました"), kOld, std::nullopt},
      {"a write cut short", Step::Write, kFile, ENOSPC, 1, 2,
       Refused("ディスクの空き領域が足りません"), kOld, std::nullopt},
      {"the flush", Step::Flush, kFile, EIO, 1, 0, Refused("入出力エラーが起きました"), kOld,
       std::nullopt},
      {"the cut to the new length", Step::Truncate, kFile, EIO, 1, 0,
       Refused("入出力エラーが起きました"), kOld, std::nullopt},
      {"a write cut short, and the old content's too", Step::Write, kFile, ENOSPC, 2, 2,
       Refused(std::string("ディスクの空き領域が足りません。元の内容も書き戻せませんでした。"
                           "元の内容は「") +
               kCopy + "」にあります"),
       std::nullopt, kOld},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryPlatform platform;
    AddClass(platform);
    platform.AddName(kFile, "/class/b.pel");
    platform.AddFolder("/state", platform.User, 0700);
    if (row.error) platform.Fail(row.step, row.at, row.error, row.times, row.written);
    EXPECT_EQ(SaveMessage(platform, "new"), row.message);
    if (row.file) {
      EXPECT_EQ(platform.Bytes(kFile), *row.file);
      EXPECT_EQ(platform.Bytes("/class/b.pel"), *row.file);
    }
    EXPECT_EQ(platform.Bytes(kCopy), row.copy);
    EXPECT_EQ(platform.Names("/class"), (std::vector<std::string>{"a.pel", "b.pel"}));
  }
}

// A file of one name is replaced by a temporary file renamed over it. Where
// the folder takes no new file, an existing file is written in place; any
// other failure leaves the old file and no temporary file.
TEST(RenamedSave, FallsBackOrLeavesTheOldFile) {
  struct Row {
    const char* what;
    bool exists;
    Step step;
    int error;
    std::size_t written;
    std::string message;
    bool inPlace;
  };
  const Row rows[] = {
      {"no failure", true, Step::Open, 0, 0, "", false},
      {"a new file", false, Step::Open, 0, 0, "", false},
      {"no right to make a file", true, Step::Open, EACCES, 0, "", true},
      {"not permitted", true, Step::Open, EPERM, 0, "", true},
      {"a read-only place", true, Step::Open, EROFS, 0, "", true},
      {"a folder that says no such file", true, Step::Open, ENOENT, 0, "", true},
      {"a new file where none may be made", false, Step::Open, EACCES, 0,
       Refused("アクセスする権限がありません"), false},
      {"too many open files", true, Step::Open, EMFILE, 0,
       Refused("開いているファイルが多すぎます"), false},
      {"a temporary file cut short", true, Step::Write, ENOSPC, 2,
       Refused("ディスクの空き領域が足りません"), false},
      {"its flush", true, Step::Flush, EIO, 0, Refused("入出力エラーが起きました"), false},
      {"the rename", true, Step::Rename, EBUSY, 0, Refused("ほかのプログラムが使用中です"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryPlatform platform;
    AddClass(platform);
    if (!row.exists) platform.Remove(kFile);
    const int number = platform.FileNumber(kFile);
    // The first open is the temporary file's.
    if (row.error) platform.Fail(row.step, "", row.error, 1, row.written);
    EXPECT_EQ(SaveMessage(platform, "new"), row.message);
    const bool saved = row.message.empty();
    EXPECT_EQ(platform.Bytes(kFile), saved        ? std::optional<std::string>("new")
                                     : row.exists ? std::optional(kOld)
                                                  : std::nullopt);
    if (row.exists) {
      EXPECT_EQ(platform.FileNumber(kFile) == number, !saved || row.inPlace);
    }
    EXPECT_EQ(platform.Names("/class"),
              row.exists || saved ? std::vector<std::string>{"a.pel"} : std::vector<std::string>{});
    EXPECT_EQ(platform.Bytes(kCopy), std::nullopt);
  }
}

// The new file gets the old one's owner, group and rights, the rights last,
// since a change of owner clears the set-id bits; what could not be given
// is reported.
TEST(RenamedSave, KeepsOwnerGroupAndRightsAsFarAsItMay) {
  struct Row {
    const char* what;
    std::uint32_t owner, group;
    std::vector<Step> failing;
    bool ownerKept, modeKept;
    std::uint32_t newOwner, newGroup, newMode;
  };
  // The old file's rights: set-group-id, and any may write it.
  constexpr std::uint32_t kOldMode = 02666;
  const Row rows[] = {
      {"another user's file", 2000, 3000, {}, true, true, 2000, 3000, kOldMode},
      {"the owner refused, the group given",
       2000,
       3000,
       {Step::SetOwner},
       false,
       true,
       1000,
       3000,
       kOldMode},
      {"the owner and the group refused",
       2000,
       3000,
       {Step::SetOwner, Step::SetGroup},
       false,
       true,
       1000,
       1000,
       kOldMode},
      {"the rights refused: the new file's own",
       2000,
       3000,
       {Step::SetMode},
       true,
       false,
       2000,
       3000,
       0600},
      {"the user's own file: no owner to give",
       1000,
       1000,
       {Step::SetOwner},
       true,
       true,
       1000,
       1000,
       kOldMode},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryPlatform platform;
    platform.AddFolder("/class", platform.User);
    platform.AddFile(kFile, kOld, row.owner, row.group, kOldMode);
    for (const Step step : row.failing) platform.Fail(step, "", EPERM);
    const SavedFile saved = SaveFile(kFile, "new", "/state", platform);
    EXPECT_EQ(saved.OwnerKept, row.ownerKept);
    EXPECT_EQ(saved.ModeKept, row.modeKept);
    const std::optional<FileStatus> status = platform.StatusOfName(kFile);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Owner, row.newOwner);
    EXPECT_EQ(status->Group, row.newGroup);
    EXPECT_EQ(status->Mode, row.newMode);
    EXPECT_EQ(platform.Bytes(kFile), "new");
  }
}

// Another user's link is followed only where no one else may put links, or
// in that user's own folder; the user's own links are followed anywhere, up
// to the kernel's 40.
TEST(SaveTarget, FollowsOnlyLinksThatOthersCouldNotHavePut) {
  struct Row {
    const char* what;
    std::uint32_t linkOwner, folderOwner, folderMode;
    bool followed;
  };
  const Row rows[] = {
      {"the user's own link in a shared folder", 1000, 0, 01777, true},
      {"another's link in a sticky folder writable by all", 2000, 0, 01777, false},
      {"another's link in a folder writable by all", 2000, 0, 0777, false},
      {"another's link in a sticky class folder", 2000, 0, 01770, false},
      {"another's link in that user's own shared folder", 2000, 2000, 01777, true},
      {"another's link in a folder only its owner may write", 2000, 0, 0755, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryPlatform platform;
    AddClass(platform);
    platform.AddFolder("/shared", row.folderOwner, row.folderMode);
    platform.AddLink("/shared/a.pel", "../class/a.pel", row.linkOwner);
    try {
      const SaveTarget target = FindSaveTarget("/shared/a.pel", platform);
      EXPECT_TRUE(row.followed);
      EXPECT_EQ(target.File, kFile);
      EXPECT_TRUE(target.ThroughLink);
    } catch (const FileError& error) {
      EXPECT_FALSE(row.followed);
      EXPECT_STREQ(error.what(),
                   "ファイル「/shared/a.pel」を保存できません: "
                   "ほかのユーザーが共有のフォルダーに置いたリンクです");
    }
  }
  for (const int links : {40, 41}) {
    SCOPED_TRACE(links);
    MemoryPlatform platform;
    AddClass(platform);
    for (int k = 1; k <= links; ++k) {
      platform.AddLink("/class/" + std::to_string(k), k == 1 ? "a.pel" : std::to_string(k - 1),
                       platform.User);
    }
    const fs::path name = "/class/" + std::to_string(links);
    if (links == 40) {
      EXPECT_EQ(FindSaveTarget(name, platform).File, kFile);
    } else {
      EXPECT_THROW(FindSaveTarget(name, platform), FileError);
    }
  }
}

// A recovery file is written beside itself and renamed, so that a failed
// write leaves the last whole file and no partial one.
TEST(RecoveryWrite, AFailedStepLeavesTheLastWholeFile) {
  const WindowIdentity window{77, 5};
  const fs::path path = RecoveryFilePath("/state", window);
  const fs::path partial = path.string() + ".new";
  const struct {
    const char* what;
    Step step;
    fs::path at;
    int error;
    std::string reason;
  } rows[] = {
      {"the folder", Step::Folders, "/state", EACCES, "アクセスする権限がありません"},
      {"the partial file", Step::Open, partial, EMFILE, "開いているファイルが多すぎます"},
      {"a write cut short", Step::Write, partial, ENOSPC, "ディスクの空き領域が足りません"},
      {"the rename", Step::Rename, path, EIO, "入出力エラーが起きました"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    MemoryPlatform platform;
    platform.AddFolder("/state", platform.User, 0700);
    WriteRecoveryFile(path, {u"first", SourceEncoding::CodePage932, ""}, platform);
    platform.Fail(row.step, row.at, row.error, 1, 10);
    try {
      WriteRecoveryFile(path, {u"second", SourceEncoding::CodePage932, ""}, platform);
      ADD_FAILURE() << "written";
    } catch (const FileError& error) {
      EXPECT_EQ(error.what(), "ファイル「" + path.string() + "」を保存できません: " + row.reason);
      EXPECT_EQ(error.ErrorNumber(), row.error);
    }
    const std::optional<std::string> left = platform.Bytes(path);
    ASSERT_TRUE(left);
    EXPECT_EQ(DecodeRecovery(*left)->Text, u"first");
    EXPECT_EQ(platform.Names("/state"), std::vector<std::string>{path.filename().string()});
  }
}

// A left file that cannot be set aside is named where it is, so that it is
// offered again.
TEST(LeftRecovery, AFileThatCannotBeSetAsideStays) {
  MemoryPlatform platform;
  platform.AddFolder("/state", platform.User, 0700);
  const fs::path path = RecoveryFilePath("/state", {77, 5});
  platform.AddFile(path, "not a recovery file", platform.User);
  platform.Fail(Step::Rename, path, EACCES);
  const LeftRecovery left = ReadLeftRecoveryFile(path, platform);
  EXPECT_FALSE(left.Source);
  EXPECT_EQ(left.Message,
            "ファイル「" + path.string() + "」を開けません: 復元用のファイルとして読めません");
  EXPECT_EQ(FindLeftRecoveryFile("/state", platform), path);
}

// A window whose own start cannot be read names its files by a number of
// its own, the same at every call, which no running process shows.
TEST(RecoveryWindow, AnUnreadableStartGivesANumberKeptForTheRun) {
  MemoryPlatform platform;
  platform.Hidden.insert(platform.Self);
  const WindowIdentity self = ThisWindow(platform);
  EXPECT_EQ(self.ProcessId, platform.Self);
  EXPECT_EQ(ThisWindow(platform), self);
  platform.AddFolder("/state", platform.User, 0700);
  const fs::path own = RecoveryFilePath("/state", self);
  WriteRecoveryFile(own, {u"own", SourceEncoding::CodePage932, ""}, platform);
  EXPECT_EQ(FindLeftRecoveryFile("/state", platform), std::nullopt);
}

}  // namespace
}  // namespace pelmora
