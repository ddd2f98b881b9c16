// What the file rules ask of the system they run on: one step each, the
// system's error number (or 0) as its answer. The core decides what to read,
// what to copy, what to restore and what to say; a Platform only does the
// step. The window and pelmora-run link the POSIX one (src/platform/posix),
// the tests may give their own; the page links none and reads or writes no
// file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// Stands for a name that is neither a file nor a folder (a pipe, a device),
// which is never read: it could block for ever or never end. An answer of
// its own beside the system's error numbers.
inline constexpr int kNotRegularFile = -1;

enum class FileKind { Regular, Folder, Link, Other };

// What the rules read of a file's status.
struct FileStatus {
  FileKind Kind = FileKind::Other;
  std::uint64_t Size = 0;
  std::uint32_t Owner = 0;  // the user id
  std::uint32_t Group = 0;  // the group id
  std::uint32_t Mode = 0;   // the access rights with the set-id and sticky bits (07777)
  std::uint64_t Names = 1;  // the hard links to it
};

// Bits of FileStatus::Mode, as POSIX numbers them.
inline constexpr std::uint32_t kStickyBit = 01000;
inline constexpr std::uint32_t kOthersMayWrite = 0002;

// A file held open; closed when it goes. Each step answers an error number,
// or 0.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  virtual int Status(FileStatus& status) = 0;
  // The whole content, from the start.
  virtual int ReadAll(std::string& content) = 0;
  // All the bytes over the content from its start; `changed` is set once a
  // byte of the file may have changed.
  virtual int WriteAll(std::string_view bytes, bool& changed) = 0;
  // What was written, to the disk.
  virtual int Flush() = 0;
  virtual int Truncate(std::uint64_t size) = 0;
  virtual int SetOwner(std::uint32_t owner, std::uint32_t group) = 0;
  virtual int SetGroup(std::uint32_t group) = 0;
  virtual int SetMode(std::uint32_t mode) = 0;
};

enum class OpenMode {
  Existing,  // read and written, nothing cut
  New,       // made by this open alone, never through a link: EEXIST when the name is taken
  Replaced,  // written, made when missing and cut to nothing when there
};

struct FolderEntry {
  std::string Name;
  // When its content last changed; nothing when that cannot be read.
  std::optional<std::filesystem::file_time_type> Modified;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The whole content of a regular file of at most `limit` bytes; EFBIG for
  // a longer one, found without reading more than one byte past the limit,
  // EISDIR for a folder and kNotRegularFile for a pipe or a device, which
  // are never read.
  virtual int ReadBytes(const std::filesystem::path& path, std::size_t limit,
                        std::string& bytes) = 0;

  // The name itself, a link not followed.
  virtual int LinkStatus(const std::filesystem::path& path, FileStatus& status) = 0;
  // What the name leads to.
  virtual int Status(const std::filesystem::path& path, FileStatus& status) = 0;
  // A link's target as it is written.
  virtual int ReadLink(const std::filesystem::path& link, std::filesystem::path& target) = 0;
  // The path made absolute with its links resolved as far as it exists; the
  // path itself when that fails.
  virtual std::filesystem::path Canonical(const std::filesystem::path& path) = 0;
  // 0 when this user may write the file or the folder.
  virtual int MayWrite(const std::filesystem::path& path) = 0;
  // The user the program acts as.
  virtual std::uint32_t UserId() = 0;

  // A new file gets `rights` as the umask leaves them.
  virtual int Open(const std::filesystem::path& path, OpenMode mode, std::uint32_t rights,
                   std::unique_ptr<OpenFile>& file) = 0;
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual int Remove(const std::filesystem::path& path) = 0;
  // The folder's new and renamed names, to the disk, as far as it can.
  virtual void FlushFolder(const std::filesystem::path& folder) = 0;
  // Makes the folder with the folders above it; the folder itself gets
  // `rights` when this call made it.
  virtual int MakeFolders(const std::filesystem::path& folder, std::uint32_t rights) = 0;
  // Nothing when the folder cannot be read.
  virtual std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder) = 0;

  // This process's id.
  virtual long ProcessId() = 0;
  // When the process with the id started, in the clock ticks since boot;
  // nothing when none runs or that cannot be read. This process's answer is
  // the same at every call.
  virtual std::optional<std::uint64_t> ProcessStart(long processId) = 0;
  // Some process has the id, one that this user may signal or not.
  virtual bool ProcessExists(long processId) = 0;
};

// The platform the program runs on, given by the platform layer it links.
// The core's functions take it as a default argument and never call it
// themselves, so that a program that links no platform layer (the page)
// fails to link as soon as it calls one of them.
Platform& SystemPlatform();

}  // namespace pelmora
