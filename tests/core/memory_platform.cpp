/*
 * Keeps a whole file system in memory for tests. Each path name maps to a shared node, so several
 * names can share one file, and an open file keeps its node after its name goes. Nodes get a
 * rising number and a modified time one second after the previous node's. Fail queues errors that
 * TakeFailure hands out to matching steps of Open, Rename, MakeFolders and an open file's writes,
 * flushes, truncations and ownership changes, each a set number of times. Lookups go through
 * Resolve, which normalizes the path, requires the parent name to be a folder and follows links.
 */
#include "memory_platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace pelmora::test {
namespace {

namespace fs = std::filesystem;

// The set-user-id and set-group-id bits, 04000 and 02000, which SetOwner and SetGroup clear.
constexpr std::uint32_t kSetIdBits = 06000;

fs::path FolderOf(const fs::path& path) { return path.parent_path(); }

// A link's target as the core joins it to the link's folder,
// "/shared/../class/a.pel", names "/class/a.pel".
fs::path Plain(const fs::path& path) { return path.lexically_normal(); }

}  // namespace

// Holds the node itself, not its name, so renames and removals after opening don't change what it
// reads and writes.
class MemoryPlatform::File : public OpenFile {
 public:
  File(MemoryPlatform& platform, fs::path name, std::shared_ptr<Node> node)
      : platform_(platform), name_(std::move(name)), node_(std::move(node)) {}

  int Status(FileStatus& status) override {
    status = platform_.StatusOfNode(node_);
    return 0;
  }
  // Appends to content rather than replacing it.
  int ReadAll(std::string& content) override {
    content += node_->Bytes;
    return 0;
  }
  int WriteAll(std::string_view bytes, bool& changed) override {
    // A Write failure may carry a count of bytes that still land before the error; with no failure
    // the whole buffer lands. The count is capped at the buffer size, so a failure with Written 3
    // on a 10-byte write puts 3 bytes and returns the error.
    std::size_t written = bytes.size();
    const int error = platform_.TakeFailure(Step::Write, name_, &written);
    if (!error) written = bytes.size();
    written = std::min(written, bytes.size());
    // The file grows to fit but never shrinks, and the bytes go at its start: writing "ab" over
    // "xyz" leaves "abz".
    if (node_->Bytes.size() < written) node_->Bytes.resize(written);
    std::copy_n(bytes.begin(), written, node_->Bytes.begin());
    // changed is only ever set, never cleared, so it tells whether any byte reached the file, even
    // when the write failed.
    if (written > 0) changed = true;
    return error;
  }
  // Flush only reports an injected failure; there is nothing to write out.
  int Flush() override { return platform_.TakeFailure(Step::Flush, name_); }
  int Truncate(std::uint64_t size) override {
    if (const int error = platform_.TakeFailure(Step::Truncate, name_)) {
      return error;
    }
    // resize pads with zero bytes when size is larger than the content.
    node_->Bytes.resize(size);
    return 0;
  }
  // As the kernel does, a change of owner or group clears the set-id bits.
  int SetOwner(std::uint32_t owner, std::uint32_t group) override {
    if (const int error = platform_.TakeFailure(Step::SetOwner, name_)) {
      return error;
    }
    node_->Owner = owner;
    node_->Group = group;
    node_->Mode &= ~kSetIdBits;
    return 0;
  }
  int SetGroup(std::uint32_t group) override {
    if (const int error = platform_.TakeFailure(Step::SetGroup, name_)) {
      return error;
    }
    node_->Group = group;
    node_->Mode &= ~kSetIdBits;
    return 0;
  }
  int SetMode(std::uint32_t mode) override {
    if (const int error = platform_.TakeFailure(Step::SetMode, name_)) {
      return error;
    }
    // Sets the mode as given, set-id bits included.
    node_->Mode = mode;
    return 0;
  }

 private:
  MemoryPlatform& platform_;
  fs::path name_;
  // Shared with names_, so the node outlives a Remove of its name while the file is open.
  std::shared_ptr<Node> node_;
};

std::shared_ptr<MemoryPlatform::Node> MemoryPlatform::Add(const fs::path& path, Node node) {
  // Number and Modified come from counters, so each added node, new files and folders included,
  // gets its own number and a time one second later than the one before.
  node.Number = nextNumber_++;
  node.Modified = fs::file_time_type() + std::chrono::seconds(++clock_);
  auto made = std::make_shared<Node>(std::move(node));
  // Replaces whatever the name held; the old node lives on only through other names or open files.
  names_[path] = made;
  return made;
}

void MemoryPlatform::AddFolder(const fs::path& path, std::uint32_t owner, std::uint32_t mode) {
  // A folder takes its owner as its group as well.
  Add(path, Node{FileKind::Folder, "", "", owner, owner, mode, 0, {}});
}

void MemoryPlatform::AddFile(const fs::path& path, const std::string& bytes, std::uint32_t owner,
                             std::uint32_t group, std::uint32_t mode) {
  Add(path, Node{FileKind::Regular, bytes, "", owner, group, mode, 0, {}});
}

void MemoryPlatform::AddLink(const fs::path& path, const fs::path& target, std::uint32_t owner) {
  // A link gets mode 0777 and no bytes; only Target matters when resolving.
  Add(path, Node{FileKind::Link, "", target, owner, owner, 0777, 0, {}});
}

void MemoryPlatform::AddName(const fs::path& existing, const fs::path& name) {
  // Gives the same node a second name, like a hard link, and StatusOfNode counts both in Names.
  // at() throws std::out_of_range when existing has no entry.
  names_[name] = names_.at(existing);
}

void MemoryPlatform::Fail(Step step, const fs::path& path, int error, int times,
                          std::size_t written) {
  // An empty path matches any path; times is how many matching calls fail; written is the byte
  // count that a failing Write still lands.
  failures_.push_back({step, path, error, times, written});
}

int MemoryPlatform::TakeFailure(Step step, const fs::path& path, std::size_t* written) {
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    // The first queued entry for this step and path wins, so entries for the same step fire in the
    // order Fail added them.
    if (it->What != step || (!it->Path.empty() && it->Path != path)) continue;
    const int error = it->Error;
    // Only Write passes written, to take the entry's partial count.
    if (written) *written = it->Written;
    if (--it->Times == 0) failures_.erase(it);
    return error;
  }
  return 0;
}

FileStatus MemoryPlatform::StatusOfNode(const std::shared_ptr<Node>& node) {
  FileStatus status;
  status.Kind = node->Kind;
  status.Size = node->Bytes.size();
  status.Owner = node->Owner;
  status.Group = node->Group;
  status.Mode = node->Mode;
  // Counts every name that points at the node, so a file added once and given one AddName reports
  // 2.
  status.Names = static_cast<std::uint64_t>(std::count_if(
      names_.begin(), names_.end(), [&](const auto& name) { return name.second == node; }));
  return status;
}

// Checks only the immediate parent name, following no links in it: ENOENT when the parent is
// absent, ENOTDIR when it is a file or a link.
int MemoryPlatform::FolderError(const fs::path& path) {
  const auto folder = names_.find(FolderOf(Plain(path)));
  if (folder == names_.end()) return ENOENT;
  return folder->second->Kind == FileKind::Folder ? 0 : ENOTDIR;
}

int MemoryPlatform::Resolve(const fs::path& path, std::shared_ptr<Node>& node, fs::path* resolved) {
  fs::path name = Plain(path);
  // At most 41 names are looked up, so a chain of 41 links, or a loop, ends in ELOOP.
  for (int links = 0; links <= 40; ++links) {
    if (const int error = FolderError(name)) return error;
    const auto found = names_.find(name);
    if (found == names_.end()) {
      // The last name reached is still reported on ENOENT, which Canonical uses for a dangling
      // link or a file not yet made.
      if (resolved) *resolved = name;
      return ENOENT;
    }
    if (found->second->Kind != FileKind::Link) {
      node = found->second;
      if (resolved) *resolved = name;
      return 0;
    }
    const fs::path& target = found->second->Target;
    // A relative target is joined to the link's own folder, so a link /shared/x to ../class/a.pel
    // leads to /class/a.pel.
    name = (target.is_absolute() ? target : FolderOf(name) / target).lexically_normal();
  }
  return ELOOP;
}

std::optional<std::string> MemoryPlatform::Bytes(const fs::path& path) {
  std::shared_ptr<Node> node;
  // Resolve never ends on a link, so nullopt here means a failed lookup or a folder.
  if (Resolve(path, node) != 0 || node->Kind != FileKind::Regular) return std::nullopt;
  return node->Bytes;
}

std::optional<FileStatus> MemoryPlatform::StatusOfName(const fs::path& path) {
  FileStatus status;
  // Does not follow a final link, so a link's name reports the link's own node.
  if (LinkStatus(path, status) != 0) return std::nullopt;
  return status;
}

int MemoryPlatform::FileNumber(const fs::path& path) {
  // Looks up the path as given, neither normalized nor following links, and gives 0 for a missing
  // name.
  const auto found = names_.find(path);
  return found == names_.end() ? 0 : found->second->Number;
}

std::vector<std::string> MemoryPlatform::Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& [name, node] : names_) {
    // Direct children only; "/" is its own parent, so it is skipped to keep it from listing
    // itself.
    if (name != "/" && FolderOf(name) == folder) names.push_back(name.filename().string());
  }
  return names;
}

int MemoryPlatform::ReadBytes(const fs::path& path, std::size_t limit, std::string& bytes) {
  std::shared_ptr<Node> node;
  if (const int error = Resolve(path, node)) return error;
  // A folder gives EISDIR before the general not-regular error, and the limit applies only to
  // regular files; a file exactly limit bytes long is still read.
  if (node->Kind == FileKind::Folder) return EISDIR;
  if (node->Kind != FileKind::Regular) return kNotRegularFile;
  if (node->Bytes.size() > limit) return EFBIG;
  bytes = node->Bytes;
  return 0;
}

int MemoryPlatform::LinkStatus(const fs::path& path, FileStatus& status) {
  // Unlike Status, a final link is not followed, but the parent must still be a folder.
  if (const int error = FolderError(path)) return error;
  const auto found = names_.find(Plain(path));
  if (found == names_.end()) return ENOENT;
  status = StatusOfNode(found->second);
  return 0;
}

int MemoryPlatform::Status(const fs::path& path, FileStatus& status) {
  std::shared_ptr<Node> node;
  if (const int error = Resolve(path, node)) return error;
  status = StatusOfNode(node);
  return 0;
}

int MemoryPlatform::ReadLink(const fs::path& link, fs::path& target) {
  // Uses the path as given, not normalized; EINVAL when the name is not a link.
  const auto found = names_.find(link);
  if (found == names_.end()) return ENOENT;
  if (found->second->Kind != FileKind::Link) return EINVAL;
  target = found->second->Target;
  return 0;
}

fs::path MemoryPlatform::Canonical(const fs::path& path) {
  std::shared_ptr<Node> node;
  fs::path resolved;
  const int error = Resolve(path, node, &resolved);
  // A path that resolves, or that ends at a missing name, gives the name reached; on ENOTDIR,
  // ELOOP and the like the path comes back unchanged.
  return error == 0 || error == ENOENT ? resolved : path;
}

int MemoryPlatform::MayWrite(const fs::path& path) {
  std::shared_ptr<Node> node;
  if (const int error = Resolve(path, node)) return error;
  // Only the owner's bit 0200 or the others' bit 0002 counts and the group bit is never consulted,
  // so a 0755 folder owned by another user gives EACCES.
  const std::uint32_t bit = node->Owner == User ? 0200 : 0002;
  return node->Mode & bit ? 0 : EACCES;
}

int MemoryPlatform::Open(const fs::path& path, OpenMode mode, std::uint32_t rights,
                         std::unique_ptr<OpenFile>& file) {
  // An injected Open failure comes before any lookup, so it wins even over an error the call would
  // give anyway.
  if (const int error = TakeFailure(Step::Open, path)) return error;
  std::shared_ptr<Node> node;
  // New never resolves: it treats the path as free, then fails with EEXIST if that exact name
  // exists, a dangling link included.
  const int error = mode == OpenMode::New ? ENOENT : Resolve(path, node);
  if (mode == OpenMode::New && names_.count(path)) return EEXIST;
  if (error == 0) {
    if (node->Kind == FileKind::Folder) return EISDIR;
    // Replaced empties an existing file at open; otherwise its content is kept.
    if (mode == OpenMode::Replaced) node->Bytes.clear();
  } else if (error != ENOENT || mode == OpenMode::Existing) {
    return error;
  } else {
    // Creating needs a parent folder the user may write; the new file belongs to User and
    // UserGroup, with rights as its mode.
    if (const int folderError = FolderError(path)) return folderError;
    if (MayWrite(FolderOf(path)) != 0) return EACCES;
    node = Add(path, Node{FileKind::Regular, "", "", User, UserGroup, rights, 0, {}});
  }
  file = std::make_unique<File>(*this, path, node);
  return 0;
}

int MemoryPlatform::Rename(const fs::path& from, const fs::path& to) {
  // An injected failure may be keyed on either name.
  if (const int error = TakeFailure(Step::Rename, from)) return error;
  if (const int error = TakeFailure(Step::Rename, to)) return error;
  const auto found = names_.find(from);
  if (found == names_.end()) return ENOENT;
  // Only the destination's parent is checked, and a node already under the destination name loses
  // that name.
  if (const int error = FolderError(to)) return error;
  std::shared_ptr<Node> node = found->second;
  names_.erase(found);
  names_[to] = node;
  return 0;
}

// Drops only the name; open files keep the node.
int MemoryPlatform::Remove(const fs::path& path) { return names_.erase(path) ? 0 : ENOENT; }

int MemoryPlatform::MakeFolders(const fs::path& folder, std::uint32_t rights) {
  if (const int error = TakeFailure(Step::Folders, folder)) return error;
  fs::path made;
  // Walks the components from the root and creates each missing one, with 0755 for those on the
  // way and rights only for the last. A file met on the way gives ENOTDIR, or EEXIST when it is
  // the last; a final folder that already exists is no error.
  for (const fs::path& part : folder) {
    made /= part;
    const auto found = names_.find(made);
    if (found == names_.end()) {
      AddFolder(made, User, made == folder ? rights : 0755);
    } else if (found->second->Kind != FileKind::Folder) {
      return made == folder ? EEXIST : ENOTDIR;
    }
  }
  return 0;
}

std::vector<FolderEntry> MemoryPlatform::ListFolder(const fs::path& folder) {
  std::vector<FolderEntry> entries;
  for (const auto& [name, node] : names_) {
    if (name != "/" && FolderOf(name) == folder) {
      // Pairs each direct child's name with its node's Modified time, so names of one node share a
      // time.
      entries.push_back({name.filename().string(), node->Modified});
    }
  }
  return entries;
}

std::optional<std::uint64_t> MemoryPlatform::ProcessStart(long processId) {
  const auto found = Starts.find(processId);
  if (found == Starts.end()) return std::nullopt;
  return found->second;
}

bool MemoryPlatform::ProcessExists(long processId) {
  // A process in Hidden exists but has no start time, so ProcessStart gives nullopt for it.
  return Starts.count(processId) > 0 || Hidden.count(processId) > 0;
}

}  // namespace pelmora::test
