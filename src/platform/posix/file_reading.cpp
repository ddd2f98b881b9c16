#include "platform/posix/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "core/files/platform.h"
#include "platform/posix/descriptor.h"

namespace pelmora::posix {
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

// Reads at most limit + 1 bytes: one more than the limit is enough to know
// that a file is too large. Files such as /proc/self/pagemap give their size
// as 0 and read on for gigabytes (and refuse a read of one byte): one that
// has read on past its own size up to the limit is too large without that
// last byte.
int ReadAtMostLimit(int fd, std::size_t ownSize, std::size_t limit, std::string& bytes) {
  bytes.clear();
  bytes.reserve(std::min(ownSize, limit) + 1);
  char buffer[65536];
  for (;;) {
    if (bytes.size() == limit && ownSize < limit) return EFBIG;
    const std::size_t room = limit + 1 - bytes.size();
    const ssize_t count = ::read(fd, buffer, std::min(sizeof buffer, room));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return 0;
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (bytes.size() > limit) return EFBIG;
  }
}

}  // namespace

int ReadBytesWithin(const std::filesystem::path& path, std::size_t limit, std::string& bytes) {
  const Descriptor file(OpenForReading(path));
  if (file.Get() < 0) return errno;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return errno;
  if (const int failure = TypeFailure(status)) return failure;
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (size > limit) return EFBIG;
  return ReadAtMostLimit(file.Get(), static_cast<std::size_t>(size), limit, bytes);
}

}  // namespace pelmora::posix
