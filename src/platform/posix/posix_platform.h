// The core's Platform on a POSIX system (Linux: a process's start comes from
// /proc).
#pragma once

#include "core/files/platform.h"

namespace pelmora::posix {

// The class has no members, so each call depends only on its arguments and the system.
class PosixPlatform : public Platform {
 public:
  int ReadBytes(const std::filesystem::path& path, std::size_t limit, std::string& bytes) override;
  int LinkStatus(const std::filesystem::path& path, FileStatus& status) override;
  // Status follows a symbolic link to its target, while LinkStatus describes the link itself.
  int Status(const std::filesystem::path& path, FileStatus& status) override;
  int ReadLink(const std::filesystem::path& link, std::filesystem::path& target) override;
  // Returns the path unchanged when it cannot be resolved.
  std::filesystem::path Canonical(const std::filesystem::path& path) override;
  int MayWrite(const std::filesystem::path& path) override;
  std::uint32_t UserId() override;
  int Open(const std::filesystem::path& path, OpenMode mode, std::uint32_t rights,
           std::unique_ptr<OpenFile>& file) override;
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int Remove(const std::filesystem::path& path) override;
  void FlushFolder(const std::filesystem::path& folder) override;
  int MakeFolders(const std::filesystem::path& folder, std::uint32_t rights) override;
  std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder) override;
  long ProcessId() override;
  // The start time read from /proc, or nothing when it cannot be read.
  std::optional<std::uint64_t> ProcessStart(long processId) override;
  // True also when the process exists but belongs to a user this one may not signal.
  bool ProcessExists(long processId) override;
};

}  // namespace pelmora::posix
