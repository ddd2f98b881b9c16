#include "core/files/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/files/descriptor.h"

namespace pelmora {
namespace {

// Opened without blocking, so that a pipe with no writer or a device cannot
// hold the open; the type is then checked on the descriptor itself, so the
// name cannot be swapped for another file between the check and the read.
int OpenForReading(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// 0 for a regular file, else the error number its reading gives.
int TypeFailure(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return 0;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  return kNotRegularFile;
}

// Reads at most kMaxFileBytes + 1 bytes: one more than the limit is enough
// to know that a file is too large. Files such as /proc/self/pagemap give
// their size as 0 and read on for gigabytes (and refuse a read of one byte):
// one that has read on past its own size up to the limit is too large
// without that last byte.
std::string ReadAtMostLimit(const std::filesystem::path& path, int fd, std::size_t ownSize) {
  std::string bytes;
  bytes.reserve(std::min(ownSize, kMaxFileBytes) + 1);
  char buffer[65536];
  for (;;) {
    if (bytes.size() == kMaxFileBytes && ownSize < kMaxFileBytes) ThrowOpenError(path, EFBIG);
    const std::size_t room = kMaxFileBytes + 1 - bytes.size();
    const ssize_t count = ::read(fd, buffer, std::min(sizeof buffer, room));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) ThrowOpenError(path, errno);
    if (count == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (bytes.size() > kMaxFileBytes) ThrowOpenError(path, EFBIG);
  }
}

}  // namespace

std::string FileErrorReason(int errorNumber) {
  switch (errorNumber) {
    case 0:
      return "原因がわかりません";
    case kNotRegularFile:
    case ESPIPE:  // a file that takes no write at a place, as /proc's
      return "通常のファイルではありません";
    case ENOENT:
      return "ファイルまたはフォルダーが見つかりません";
    case EACCES:
    case EPERM:
      return "アクセスする権限がありません";
    case EISDIR:
      return "フォルダーです";
    case ENOTDIR:
      return "途中の名前がフォルダーではありません";
    case ENAMETOOLONG:
      return "名前が長すぎます";
    case ELOOP:
      return "リンクが多すぎるか、循環しています";
    case ENOSPC:
      return "ディスクの空き領域が足りません";
    case EROFS:
      return "読み取り専用の場所です";
    case EFBIG:
      return "ファイルが大きすぎます";
    case EMFILE:
    case ENFILE:
      return "開いているファイルが多すぎます";
    case EIO:
      return "入出力エラーが起きました";
    case ENOMEM:
      return "メモリーが足りません";
    case EBUSY:
    case ETXTBSY:
      return "ほかのプログラムが使用中です";
    default:
      return "エラー番号 " + std::to_string(errorNumber) + " (" + std::strerror(errorNumber) + ")";
  }
}

std::string FileErrorMessage(const std::string& fileName, const std::string& failure,
                             const std::string& reason) {
  return "ファイル「" + fileName + "」を" + failure + ": " + reason;
}

std::string OpenErrorMessage(const std::string& fileName, int errorNumber) {
  return FileErrorMessage(fileName, "開けません", FileErrorReason(errorNumber));
}

void ThrowOpenError(const std::filesystem::path& path, int errorNumber) {
  const std::u8string name = path.u8string();
  throw FileError(OpenErrorMessage(std::string(name.begin(), name.end()), errorNumber),
                  errorNumber);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  errno = 0;
  const Descriptor file(OpenForReading(path));
  if (file.Get() < 0) ThrowOpenError(path, errno);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) ThrowOpenError(path, errno);
  if (const int failure = TypeFailure(status)) ThrowOpenError(path, failure);
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (size > kMaxFileBytes) ThrowOpenError(path, EFBIG);
  return ReadAtMostLimit(path, file.Get(), static_cast<std::size_t>(size));
}

}  // namespace pelmora
