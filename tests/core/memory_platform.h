// A Platform in memory for the file rules' tests: files, folders and links by
// name with their owners and rights, the processes by id, and any step made
// to fail with an error number, which no disk can be asked to do on cue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/files/platform.h"

namespace pelmora::test {

class MemoryPlatform : public Platform {
 public:
  enum class Step { Open, Write, Flush, Truncate, SetOwner, SetGroup, SetMode, Rename, Folders };

  // Names are absolute and plain ("/class/a.pel"); "/" is there from the
  // start. A new file is this user's, with its rights as given; who may
  // write is read from the owner's and the others' rights alone.
  void AddFolder(const std::filesystem::path& path, std::uint32_t owner = 0,
                 std::uint32_t mode = 0755);
  void AddFile(const std::filesystem::path& path, const std::string& bytes, std::uint32_t owner = 0,
               std::uint32_t group = 0, std::uint32_t mode = 0644);
  void AddLink(const std::filesystem::path& path, const std::filesystem::path& target,
               std::uint32_t owner = 0);
  // Another name for the file that `existing` names (a hard link).
  void AddName(const std::filesystem::path& existing, const std::filesystem::path& name);

  // The step fails with the error for the next `times` calls on the path
  // (on either name of a rename), or on any path when `path` is empty. A
  // write that fails has first written `written` bytes.
  void Fail(Step step, const std::filesystem::path& path, int error, int times = 1,
            std::size_t written = 0);

  // The content of the file the name leads to; nothing when there is none.
  std::optional<std::string> Bytes(const std::filesystem::path& path);
  // The status of the name itself; nothing when there is none.
  std::optional<FileStatus> StatusOfName(const std::filesystem::path& path);
  // A number for the file itself, which a rename keeps and a new file does
  // not share; 0 when there is none.
  int FileNumber(const std::filesystem::path& path);
  // The names in the folder, sorted.
  std::vector<std::string> Names(const std::filesystem::path& folder);

  std::uint32_t User = 1000;
  std::uint32_t UserGroup = 1000;
  long Self = 4321;
  std::map<long, std::uint64_t> Starts;  // running processes and their starts
  std::set<long> Hidden;                 // running processes whose start cannot be read

  int ReadBytes(const std::filesystem::path& path, std::size_t limit, std::string& bytes) override;
  int LinkStatus(const std::filesystem::path& path, FileStatus& status) override;
  int Status(const std::filesystem::path& path, FileStatus& status) override;
  int ReadLink(const std::filesystem::path& link, std::filesystem::path& target) override;
  std::filesystem::path Canonical(const std::filesystem::path& path) override;
  int MayWrite(const std::filesystem::path& path) override;
  std::uint32_t UserId() override { return User; }
  int Open(const std::filesystem::path& path, OpenMode mode, std::uint32_t rights,
           std::unique_ptr<OpenFile>& file) override;
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int Remove(const std::filesystem::path& path) override;
  void FlushFolder(const std::filesystem::path&) override {}
  int MakeFolders(const std::filesystem::path& folder, std::uint32_t rights) override;
  std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder) override;
  long ProcessId() override { return Self; }
  std::optional<std::uint64_t> ProcessStart(long processId) override;
  bool ProcessExists(long processId) override;

 private:
  struct Node {
    FileKind Kind = FileKind::Regular;
    std::string Bytes;
    std::filesystem::path Target;  // a link's
    std::uint32_t Owner = 0;
    std::uint32_t Group = 0;
    std::uint32_t Mode = 0644;
    int Number = 0;
    std::filesystem::file_time_type Modified;
  };
  // A file held open: its steps change the node, unless a failure is set.
  class File;
  struct Failure {
    Step What;
    std::filesystem::path Path;
    int Error;
    int Times;
    std::size_t Written;
  };

  // The failure set for the step on the path, taken; 0 when none.
  int TakeFailure(Step step, const std::filesystem::path& path, std::size_t* written = nullptr);
  FileStatus StatusOfNode(const std::shared_ptr<Node>& node);
  std::shared_ptr<Node> Add(const std::filesystem::path& path, Node node);
  // The node the name leads to, its links followed; the error number when
  // there is none.
  int Resolve(const std::filesystem::path& path, std::shared_ptr<Node>& node,
              std::filesystem::path* resolved = nullptr);
  // 0 when the name's folder is there.
  int FolderError(const std::filesystem::path& path);

  std::map<std::filesystem::path, std::shared_ptr<Node>> names_{
      {"/", std::make_shared<Node>(Node{FileKind::Folder, "", "", 0, 0, 0755, 1, {}})}};
  std::vector<Failure> failures_;
  int nextNumber_ = 2;
  int clock_ = 0;
};

}  // namespace pelmora::test
