/*
 * Maps each Platform operation onto a POSIX call or std::filesystem, returning 0 on success or the
 * errno or error_code value of the failure. SystemPlatform hands out one PosixPlatform made on
 * first use. Open turns an OpenMode into open flags and wraps the new descriptor in a
 * DescriptorFile, and ReadBytes goes through ReadBytesWithin.
 */
#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/descriptor.h"
#include "platform/posix/file_reading.h"
#include "platform/posix/open_file.h"
#include "platform/posix/process_start.h"

namespace pelmora {

Platform& SystemPlatform() {
  // A function-local static is built once, on the first call, with thread-safe initialisation.
  static posix::PosixPlatform platform;
  return platform;
}

namespace posix {
namespace {

int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::Existing:
      return O_RDWR;
    case OpenMode::New:
      // O_EXCL makes the open fail when the name already exists, even as a dangling link, so New
      // never writes over an existing file.
      return O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    case OpenMode::Replaced:
      break;
  }
  // Replaced, and any value the switch does not name, creates the file or cuts an existing one to
  // empty.
  return O_WRONLY | O_CREAT | O_TRUNC;
}

}  // namespace

int PosixPlatform::ReadBytes(const std::filesystem::path& path, std::size_t limit,
                             std::string& bytes) {
  return ReadBytesWithin(path, limit, bytes);
}

int PosixPlatform::LinkStatus(const std::filesystem::path& path, FileStatus& status) {
  struct stat read {};
  if (::lstat(path.c_str(), &read) != 0) return errno;
  status = StatusOf(read);
  return 0;
}

int PosixPlatform::Status(const std::filesystem::path& path, FileStatus& status) {
  struct stat read {};
  if (::stat(path.c_str(), &read) != 0) return errno;
  status = StatusOf(read);
  return 0;
}

int PosixPlatform::ReadLink(const std::filesystem::path& link, std::filesystem::path& target) {
  std::error_code error;
  target = std::filesystem::read_symlink(link, error);
  // An error_code value of 0 means success, matching the errno convention of the other methods.
  return error.value();
}

std::filesystem::path PosixPlatform::Canonical(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  // On failure the path comes back unchanged rather than empty.
  return error ? path : canonical;
}

int PosixPlatform::MayWrite(const std::filesystem::path& path) {
  return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

std::uint32_t PosixPlatform::UserId() { return ::geteuid(); }

int PosixPlatform::Open(const std::filesystem::path& path, OpenMode mode, std::uint32_t rights,
                        std::unique_ptr<OpenFile>& file) {
  // rights apply only when this open creates the file, and the process umask reduces them.
  const int fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, static_cast<mode_t>(rights));
  if (fd < 0) return errno;
  file = std::make_unique<DescriptorFile>(fd);
  return 0;
}

int PosixPlatform::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixPlatform::Remove(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  return error.value();
}

void PosixPlatform::FlushFolder(const std::filesystem::path& folder) {
  const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A failure to open or sync the folder is ignored, since the method returns nothing.
  if (fd.Get() >= 0) ::fsync(fd.Get());
}

int PosixPlatform::MakeFolders(const std::filesystem::path& folder, std::uint32_t rights) {
  std::error_code error;
  // create_directories returns false when the folder already existed, so rights are set only on a
  // newly made folder, and only on the last one, not on parents it also made.
  if (std::filesystem::create_directories(folder, error)) {
    std::filesystem::permissions(folder, static_cast<std::filesystem::perms>(rights), error);
  }
  // A permissions failure reaches the caller through the same error.
  return error.value();
}

std::vector<FolderEntry> PosixPlatform::ListFolder(const std::filesystem::path& folder) {
  std::vector<FolderEntry> entries;
  std::error_code error;
  // A folder that cannot be read gives an empty list, since the error_code form yields an end
  // iterator.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    FolderEntry listed{entry.path().filename().string(), std::nullopt};
    std::error_code timeError;
    const std::filesystem::file_time_type time = entry.last_write_time(timeError);
    // An entry whose time cannot be read is still listed, with Modified left empty.
    if (!timeError) listed.Modified = time;
    entries.push_back(std::move(listed));
  }
  return entries;
}

long PosixPlatform::ProcessId() { return ::getpid(); }

std::optional<std::uint64_t> PosixPlatform::ProcessStart(long processId) {
  return ProcessStartTime(processId);
}

bool PosixPlatform::ProcessExists(long processId) {
  // Signal 0 sends nothing and only checks. EPERM means a process with that id exists but this
  // user may not signal it.
  return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

}  // namespace posix
}  // namespace pelmora
