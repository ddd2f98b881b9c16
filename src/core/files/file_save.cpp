#include "core/files/file_save.h"

#include <cerrno>
#include <random>
#include <string>

#include "core/files/file_bytes.h"
#include "core/messages.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

std::string NameOf(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

[[noreturn]] void ThrowSaveError(const std::filesystem::path& path, const std::string& reason) {
  throw FileError(FileErrorMessage(NameOf(path), "保存できません", reason));
}

// The bytes written, flushed and the file cut to their length; the error
// number, or 0. `changed` is set once a byte of the file may have changed.
int ReplaceContent(OpenFile& file, std::string_view bytes, bool& changed) {
  if (const int error = file.WriteAll(bytes, changed)) return error;
  changed = true;
  if (const int error = file.Flush()) return error;
  if (const int error = file.Truncate(bytes.size())) return error;
  return file.Flush();
}

int ReplaceContent(OpenFile& file, std::string_view bytes) {
  bool changed = false;
  return ReplaceContent(file, bytes, changed);
}

// Writes a new file of its own; the error number, or 0.
int WriteCopy(Platform& platform, const std::filesystem::path& path, std::string_view bytes) {
  std::unique_ptr<OpenFile> copy;
  if (const int error = platform.Open(path, OpenMode::Replaced, 0600, copy)) return error;
  return ReplaceContent(*copy, bytes);
}

// The reason for a link that the save does not follow.
constexpr std::string_view kUntrustedLinkReason =
    "ほかのユーザーが共有のフォルダーに置いたリンクです";
// The most links followed from one name, as the kernel follows.
constexpr int kMaxLinks = 40;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A link that the kernel's fs.protected_symlinks rule would not follow for
// this user in a sticky world-writable folder, here in any folder that is
// sticky or that others may write.
bool IsUntrustedLink(const FileStatus& link, const FileStatus& folder, std::uint32_t user) {
  if (link.Owner == user) return false;
  if ((folder.Mode & (kStickyBit | kOthersMayWrite)) == 0) return false;
  return folder.Owner != link.Owner;
}

std::filesystem::path ReadLink(Platform& platform, const std::filesystem::path& link) {
  std::filesystem::path target;
  if (const int error = platform.ReadLink(link, target)) {
    ThrowSaveError(link, FileErrorReason(error));
  }
  return target.is_absolute() ? target : FolderOf(link) / target;
}

// A name of its own beside the file: ".pelmora-" and eight random letters.
std::filesystem::path TemporaryName(const std::filesystem::path& file) {
  static std::mt19937 random{std::random_device{}()};
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".pelmora-";
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  for (int i = 0; i < 8; ++i) name += kLetters[pick(random)];
  return FolderOf(file) / (name + ".tmp");
}

// A new file beside the file, made by this call alone; the error number, or
// 0.
int MakeTemporary(Platform& platform, const std::filesystem::path& file, bool replacing,
                  std::filesystem::path& temporary, std::unique_ptr<OpenFile>& opened) {
  // Rights for a new file as the umask leaves them; a file that replaces
  // another gets its rights once it is written.
  const std::uint32_t rights = replacing ? 0600 : 0666;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    temporary = TemporaryName(file);
    error = platform.Open(temporary, OpenMode::New, rights, opened);
  }
  return error;
}

// The old file's owner, group and rights given to the new one, as far as
// the user may.
SavedFile KeepOwnerAndMode(OpenFile& file, const FileStatus& old) {
  SavedFile saved;
  FileStatus now;
  if (file.Status(now) == 0 && (now.Owner != old.Owner || now.Group != old.Group)) {
    // The group alone may be given by a member of it.
    if (file.SetOwner(old.Owner, old.Group) != 0) {
      saved.OwnerKept = false;
      if (now.Group != old.Group) file.SetGroup(old.Group);
    }
  }
  // After the owner: a change of owner clears the set-id bits.
  saved.ModeKept = file.SetMode(old.Mode) == 0;
  return saved;
}

// Writes the bytes to a temporary file and renames it over the file; false,
// with nothing left behind, when the folder takes no new file.
bool SaveByRename(Platform& platform, const std::filesystem::path& file, std::string_view bytes,
                  const FileStatus* old, SavedFile& saved) {
  std::filesystem::path temporary;
  std::unique_ptr<OpenFile> opened;
  if (const int error = MakeTemporary(platform, file, old != nullptr, temporary, opened)) {
    // A folder that takes no new file, the file being there: /proc says
    // ENOENT even to root.
    if (old && (error == EACCES || error == EPERM || error == EROFS || error == ENOENT)) {
      return false;
    }
    ThrowSaveError(file, FileErrorReason(error));
  }
  int error = ReplaceContent(*opened, bytes);
  if (!error && old) saved = KeepOwnerAndMode(*opened, *old);
  if (!error) error = platform.Rename(temporary, file);
  if (error) {
    platform.Remove(temporary);
    ThrowSaveError(file, FileErrorReason(error));
  }
  platform.FlushFolder(FolderOf(file));
  return true;
}

}  // namespace

std::string LinkQuestionText(const std::string& fileName, const std::string& targetName) {
  return "ファイル「" + fileName + "」は「" + targetName + "」" + Utf16ToUtf8(kLinkQuestion);
}

SaveTarget FindSaveTarget(const std::filesystem::path& name, Platform& platform) {
  SaveTarget target{name, false};
  for (int links = 0;; ++links) {
    FileStatus link;
    if (platform.LinkStatus(target.File, link) != 0 || link.Kind != FileKind::Link) break;
    if (links == kMaxLinks) ThrowSaveError(name, FileErrorReason(ELOOP));
    FileStatus folder;
    if (platform.Status(FolderOf(target.File), folder) == 0 &&
        IsUntrustedLink(link, folder, platform.UserId())) {
      ThrowSaveError(name, std::string(kUntrustedLinkReason));
    }
    target.File = ReadLink(platform, target.File);
    target.ThroughLink = true;
  }
  if (target.ThroughLink) target.File = platform.Canonical(target.File);
  return target;
}

SavedFile SaveFile(const std::filesystem::path& file, std::string_view bytes,
                   const std::filesystem::path& copyFolder, Platform& platform) {
  SavedFile saved;
  FileStatus old;
  if (const int error = platform.LinkStatus(file, old)) {
    if (error != ENOENT) ThrowSaveError(file, FileErrorReason(error));
    SaveByRename(platform, file, bytes, nullptr, saved);
    return saved;
  }
  if (old.Kind == FileKind::Folder) ThrowSaveError(file, FileErrorReason(EISDIR));
  if (old.Kind != FileKind::Regular) ThrowSaveError(file, FileErrorReason(kNotRegularFile));
  // A file the user may not write is not replaced, though its folder may
  // take a new one.
  if (const int error = platform.MayWrite(file)) ThrowSaveError(file, FileErrorReason(error));
  // A rename would leave the file's other names with the old content.
  if (old.Names > 1 || !SaveByRename(platform, file, bytes, &old, saved)) {
    WriteFileInPlace(file, bytes, copyFolder, platform);
  }
  return saved;
}

WideText SavedFileKeptNote(const SavedFile& saved) {
  WideText note;
  if (!saved.OwnerKept) note += kOwnerNotKeptNote;
  if (!saved.ModeKept) {
    if (!note.empty()) note += kNoteSeparator;
    note += kModeNotKeptNote;
  }
  return note;
}

int MakeStateFolder(const std::filesystem::path& folder, Platform& platform) {
  return platform.MakeFolders(folder, 0700);
}

std::string OverwriteQuestionText(const std::string& fileName) {
  return "ファイル「" + fileName + "」" + Utf16ToUtf8(kOverwriteQuestion);
}

bool TakesOnlyInPlaceWrites(const std::filesystem::path& path, Platform& platform) {
  FileStatus status;
  if (platform.Status(path, status) != 0 || status.Kind != FileKind::Regular) return false;
  if (platform.MayWrite(path) != 0) return false;
  return platform.MayWrite(FolderOf(path)) != 0;
}

std::filesystem::path OriginalCopyPath(const std::filesystem::path& path,
                                       const std::filesystem::path& copyFolder, long processId) {
  return copyFolder / ("original-" + std::to_string(processId) + "-" + path.filename().string());
}

void WriteFileInPlace(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& copyFolder, Platform& platform) {
  // Read-write, so that opening truncates nothing.
  std::unique_ptr<OpenFile> file;
  if (const int error = platform.Open(path, OpenMode::Existing, 0, file)) {
    ThrowSaveError(path, FileErrorReason(error));
  }
  FileStatus status;
  if (const int error = file->Status(status)) ThrowSaveError(path, FileErrorReason(error));
  if (status.Kind != FileKind::Regular) ThrowSaveError(path, FileErrorReason(kNotRegularFile));
  std::string original;
  if (const int error = file->ReadAll(original)) ThrowSaveError(path, FileErrorReason(error));

  const std::filesystem::path copy = OriginalCopyPath(path, copyFolder, platform.ProcessId());
  int copyError = copyFolder.empty() ? ENOENT : MakeStateFolder(copyFolder, platform);
  if (!copyError) copyError = WriteCopy(platform, copy, original);
  if (copyError) {
    platform.Remove(copy);
    ThrowSaveError(path, "元の内容の控えを「" + NameOf(copy) +
                             "」に作れません: " + FileErrorReason(copyError));
  }

  // A write that failed before it changed a byte has nothing to put back.
  bool changed = false;
  const int error = ReplaceContent(*file, bytes, changed);
  if (error && changed && ReplaceContent(*file, original) != 0) {
    ThrowSaveError(path, FileErrorReason(error) + "。元の内容も書き戻せませんでした。元の内容は「" +
                             NameOf(copy) + "」にあります");
  }
  platform.Remove(copy);
  if (error) ThrowSaveError(path, FileErrorReason(error));
}

}  // namespace pelmora
