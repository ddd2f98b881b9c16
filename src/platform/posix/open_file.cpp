/*
 * Carries out an open file's steps by calls on its descriptor, each returning 0 or the errno of
 * the call that failed. StatusOf turns a stat record into FileStatus. Reads and writes use pread
 * and pwrite at explicit offsets, so they start from byte 0 whatever the descriptor's own position
 * is.
 */
#include "platform/posix/open_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pelmora::posix {

FileStatus StatusOf(const struct stat& status) {
  FileStatus read;
  // Any other file type leaves Kind as FileStatus sets it.
  if (S_ISREG(status.st_mode)) {
    read.Kind = FileKind::Regular;
  } else if (S_ISDIR(status.st_mode)) {
    read.Kind = FileKind::Folder;
  } else if (S_ISLNK(status.st_mode)) {
    read.Kind = FileKind::Link;
  }
  read.Size = static_cast<std::uint64_t>(status.st_size);
  read.Owner = status.st_uid;
  read.Group = status.st_gid;
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the type bits: 0100644
  // for a regular file gives 0644.
  read.Mode = status.st_mode & 07777;
  read.Names = status.st_nlink;
  return read;
}

int DescriptorFile::Status(FileStatus& status) {
  struct stat read {};
  if (::fstat(fd_.Get(), &read) != 0) return errno;
  status = StatusOf(read);
  return 0;
}

int DescriptorFile::ReadAll(std::string& content) {
  char buffer[65536];
  for (off_t offset = 0;;) {
    const ssize_t count = ::pread(fd_.Get(), buffer, sizeof buffer, offset);
    // An interrupted read is retried at the same offset; content is appended to, never cleared
    // first.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return 0;
    content.append(buffer, static_cast<std::size_t>(count));
    offset += count;
  }
}

int DescriptorFile::WriteAll(std::string_view bytes, bool& changed) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count =
        ::pwrite(fd_.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    // A zero-byte write is reported as ENOSPC, which ends a loop that would otherwise retry
    // without progress.
    if (count == 0) return ENOSPC;
    // changed tells the caller that some bytes reached the file, even when a later write fails.
    changed = true;
    done += static_cast<std::size_t>(count);
  }
  return 0;
}

int DescriptorFile::Flush() { return ::fsync(fd_.Get()) == 0 ? 0 : errno; }

int DescriptorFile::Truncate(std::uint64_t size) {
  return ::ftruncate(fd_.Get(), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int DescriptorFile::SetOwner(std::uint32_t owner, std::uint32_t group) {
  return ::fchown(fd_.Get(), owner, group) == 0 ? 0 : errno;
}

int DescriptorFile::SetGroup(std::uint32_t group) {
  // An owner of -1 leaves the owner unchanged, so only the group is set.
  return ::fchown(fd_.Get(), static_cast<uid_t>(-1), group) == 0 ? 0 : errno;
}

int DescriptorFile::SetMode(std::uint32_t mode) {
  return ::fchmod(fd_.Get(), mode) == 0 ? 0 : errno;
}

}  // namespace pelmora::posix
