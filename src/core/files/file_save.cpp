#include "core/files/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Writes all bytes at offset 0; the error number, or 0.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return ENOSPC;
    done += static_cast<std::size_t>(count);
  }
  return 0;
}

// The bytes written, flushed and the file cut to their length; the error
// number, or 0.
int ReplaceContent(int fd, std::string_view bytes) {
  if (const int error = WriteAll(fd, bytes)) return error;
  if (::fsync(fd) != 0) return errno;
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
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

}  // namespace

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

  const int error = ReplaceContent(file.Get(), bytes);
  if (error && ReplaceContent(file.Get(), original) != 0) {
    ThrowSaveError(path, FileErrorReason(error) + "。元の内容も書き戻せませんでした。元の内容は「" +
                             NameOf(copy) + "」にあります");
  }
  std::error_code ignored;
  std::filesystem::remove(copy, ignored);
  if (error) ThrowSaveError(path, FileErrorReason(error));
}

}  // namespace pelmora
