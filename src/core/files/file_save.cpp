#include "core/files/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "core/files/descriptor.h"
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

// Writes all bytes at offset 0; the error number, or 0. `changed` is set
// once a byte of the file may have changed.
int WriteAll(int fd, std::string_view bytes, bool& changed) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return ENOSPC;
    changed = true;
    done += static_cast<std::size_t>(count);
  }
  return 0;
}

// The bytes written, flushed and the file cut to their length; the error
// number, or 0. `changed` as WriteAll sets it.
int ReplaceContent(int fd, std::string_view bytes, bool& changed) {
  if (const int error = WriteAll(fd, bytes, changed)) return error;
  changed = true;
  if (::fsync(fd) != 0) return errno;
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

int ReplaceContent(int fd, std::string_view bytes) {
  bool changed = false;
  return ReplaceContent(fd, bytes, changed);
}

// The whole content of an open file; the error number, or 0.
int ReadAll(int fd, std::string& content) {
  char buffer[65536];
  for (off_t offset = 0;;) {
    const ssize_t count = ::pread(fd, buffer, sizeof buffer, offset);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return 0;
    content.append(buffer, static_cast<std::size_t>(count));
    offset += count;
  }
}

// Writes a new file of its own; the error number, or 0.
int WriteCopy(const std::filesystem::path& path, std::string_view bytes) {
  const Descriptor copy(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (copy.Get() < 0) return errno;
  return ReplaceContent(copy.Get(), bytes);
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
bool IsUntrustedLink(const struct stat& link, const struct stat& folder) {
  if (link.st_uid == ::geteuid()) return false;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) == 0) return false;
  return folder.st_uid != link.st_uid;
}

std::filesystem::path ReadLink(const std::filesystem::path& link) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(link, error);
  if (error) ThrowSaveError(link, FileErrorReason(error.value()));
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

// A new file beside the file, made by this call alone; -1 with errno set
// when none can be made.
int MakeTemporary(const std::filesystem::path& file, bool replacing,
                  std::filesystem::path& temporary) {
  // Rights for a new file as the umask leaves them; a file that replaces
  // another gets its rights once it is written.
  const mode_t mode = replacing ? 0600 : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryName(file);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The old file's owner, group and rights given to the new one, as far as
// the user may.
SavedFile KeepOwnerAndMode(int fd, const struct stat& old) {
  SavedFile saved;
  struct stat now {};
  if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
    // The group alone may be given by a member of it.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      saved.OwnerKept = false;
      if (now.st_gid != old.st_gid) ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  // After the owner: a change of owner clears the set-id bits.
  saved.ModeKept = ::fchmod(fd, old.st_mode & 07777) == 0;
  return saved;
}

void FlushFolder(const std::filesystem::path& folder) {
  const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) ::fsync(fd.Get());
}

// Writes the bytes to a temporary file and renames it over the file; false,
// with nothing left behind, when the folder takes no new file.
bool SaveByRename(const std::filesystem::path& file, std::string_view bytes, const struct stat* old,
                  SavedFile& saved) {
  std::filesystem::path temporary;
  const Descriptor fd(MakeTemporary(file, old != nullptr, temporary));
  if (fd.Get() < 0) {
    // A folder that takes no new file, the file being there: /proc says
    // ENOENT even to root.
    const int error = errno;
    if (old && (error == EACCES || error == EPERM || error == EROFS || error == ENOENT)) {
      return false;
    }
    ThrowSaveError(file, FileErrorReason(error));
  }
  int error = ReplaceContent(fd.Get(), bytes);
  if (!error && old) saved = KeepOwnerAndMode(fd.Get(), *old);
  if (!error && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temporary.c_str());
    ThrowSaveError(file, FileErrorReason(error));
  }
  FlushFolder(FolderOf(file));
  return true;
}

}  // namespace

std::string LinkQuestionText(const std::string& fileName, const std::string& targetName) {
  return "ファイル「" + fileName + "」は「" + targetName + "」" + Utf16ToUtf8(kLinkQuestion);
}

SaveTarget FindSaveTarget(const std::filesystem::path& name) {
  SaveTarget target{name, false};
  for (int links = 0;; ++links) {
    struct stat link {};
    if (::lstat(target.File.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
    if (links == kMaxLinks) ThrowSaveError(name, FileErrorReason(ELOOP));
    struct stat folder {};
    if (::stat(FolderOf(target.File).c_str(), &folder) == 0 && IsUntrustedLink(link, folder)) {
      ThrowSaveError(name, std::string(kUntrustedLinkReason));
    }
    target.File = ReadLink(target.File);
    target.ThroughLink = true;
  }
  if (target.ThroughLink) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(target.File, error);
    if (!error) target.File = canonical;
  }
  return target;
}

SavedFile SaveFile(const std::filesystem::path& file, std::string_view bytes,
                   const std::filesystem::path& copyFolder) {
  SavedFile saved;
  struct stat old {};
  if (::lstat(file.c_str(), &old) != 0) {
    if (errno != ENOENT) ThrowSaveError(file, FileErrorReason(errno));
    SaveByRename(file, bytes, nullptr, saved);
    return saved;
  }
  if (S_ISDIR(old.st_mode)) ThrowSaveError(file, FileErrorReason(EISDIR));
  if (!S_ISREG(old.st_mode)) ThrowSaveError(file, FileErrorReason(kNotRegularFile));
  // A file the user may not write is not replaced, though its folder may
  // take a new one.
  if (::access(file.c_str(), W_OK) != 0) ThrowSaveError(file, FileErrorReason(errno));
  // A rename would leave the file's other names with the old content.
  if (old.st_nlink > 1 || !SaveByRename(file, bytes, &old, saved)) {
    WriteFileInPlace(file, bytes, copyFolder);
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

int MakeStateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::create_directories(folder, error)) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  }
  return error.value();
}

std::string OverwriteQuestionText(const std::string& fileName) {
  return "ファイル「" + fileName + "」" + Utf16ToUtf8(kOverwriteQuestion);
}

bool TakesOnlyInPlaceWrites(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  if (::access(path.c_str(), W_OK) != 0) return false;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  return ::access(folder.c_str(), W_OK) != 0;
}

std::filesystem::path OriginalCopyPath(const std::filesystem::path& path,
                                       const std::filesystem::path& copyFolder) {
  return copyFolder / ("original-" + std::to_string(::getpid()) + "-" + path.filename().string());
}

void WriteFileInPlace(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& copyFolder) {
  // Read-write, so that opening truncates nothing.
  const Descriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  if (file.Get() < 0) ThrowSaveError(path, FileErrorReason(errno));
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) ThrowSaveError(path, FileErrorReason(errno));
  if (!S_ISREG(status.st_mode)) ThrowSaveError(path, FileErrorReason(kNotRegularFile));
  std::string original;
  if (const int error = ReadAll(file.Get(), original)) {
    ThrowSaveError(path, FileErrorReason(error));
  }

  const std::filesystem::path copy = OriginalCopyPath(path, copyFolder);
  int copyError = copyFolder.empty() ? ENOENT : MakeStateFolder(copyFolder);
  if (!copyError) copyError = WriteCopy(copy, original);
  if (copyError) {
    std::error_code ignored;
    std::filesystem::remove(copy, ignored);
    ThrowSaveError(path, "元の内容の控えを「" + NameOf(copy) +
                             "」に作れません: " + FileErrorReason(copyError));
  }

  // A write that failed before it changed a byte has nothing to put back.
  bool changed = false;
  const int error = ReplaceContent(file.Get(), bytes, changed);
  if (error && changed && ReplaceContent(file.Get(), original) != 0) {
    ThrowSaveError(path, FileErrorReason(error) + "。元の内容も書き戻せませんでした。元の内容は「" +
                             NameOf(copy) + "」にあります");
  }
  std::error_code ignored;
  std::filesystem::remove(copy, ignored);
  if (error) ThrowSaveError(path, FileErrorReason(error));
}

}  // namespace pelmora
