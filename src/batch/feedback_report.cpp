#include "batch/feedback_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/classwork/program_files.h"
#include "core/text/file_name_text.h"
#include "platform/posix/descriptor.h"

namespace pelmora::batch {
namespace {

FeedbackError WriteError(const std::filesystem::path& path) {
  return FeedbackError("フィードバック「" + FileNameText(path.string()) + "」を書き込めません");
}

FeedbackRefused NoRegularFile(const std::filesystem::path& path) {
  return FeedbackRefused("フィードバック「" + FileNameText(path.string()) +
                         "」は通常のファイルではないので書き込みません");
}

// The entry opened for writing without following a link and without
// cutting it yet: an old file as it is, a new one made by this call alone.
// A pipe is not waited for.
int OpenEntry(const std::filesystem::path& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int old = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old >= 0) return old;
    if (errno == ELOOP) {
      throw FeedbackRefused("フィードバック「" + FileNameText(path.string()) +
                            "」はリンクなので書き込みません");
    }
    if (errno == EISDIR || errno == ENXIO) throw NoRegularFile(path);
    if (errno != ENOENT) break;
    const int made =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (made >= 0) return made;
    if (errno != EEXIST) break;  // made meanwhile: looked at again
  }
  throw WriteError(path);
}

// The bytes as the whole content of a file of oldSize bytes: written over
// the old content, which is then cut to their length. A file cut to nothing
// first would be flushed to the disk when closed (ext4 does so for a file
// replaced that way), which makes a second run into the same folder many
// times slower.
bool ReplaceContent(int fd, std::string_view bytes, off_t oldSize) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  const auto size = static_cast<off_t>(bytes.size());
  return oldSize <= size || ::ftruncate(fd, size) == 0;
}

std::set<FileIdentity> KeptFiles(const std::vector<std::string>& files,
                                 const std::vector<std::string>& others) {
  std::set<FileIdentity> kept = IdentitiesOf(files);
  kept.merge(IdentitiesOf(others));
  return kept;
}

}  // namespace

FeedbackFolder::FeedbackFolder(std::filesystem::path folder, const std::vector<std::string>& files,
                               const std::vector<std::string>& others)
    : folder_(std::move(folder)), kept_(KeptFiles(files, others)) {
  names_ = FeedbackFileNames(files, [&](std::string_view name) { return IsKept(folder_ / name); });
}

bool FeedbackFolder::IsKept(const std::filesystem::path& path) const {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return false;
  return kept_.contains({status.st_dev, status.st_ino});
}

void FeedbackFolder::MakeFolder() {
  if (made_) return;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    throw FeedbackError("フィードバックのフォルダー「" + FileNameText(folder_.string()) +
                        "」を作れません");
  }
  made_ = true;
}

std::filesystem::path FeedbackFolder::Write(std::size_t file, std::string_view text) {
  MakeFolder();
  const std::filesystem::path path = folder_ / Name(file);
  const Descriptor entry(OpenEntry(path));
  struct stat status {};
  if (::fstat(entry.Get(), &status) != 0) throw WriteError(path);
  // A kept file put there since the names were chosen is left as it is.
  if (kept_.contains({status.st_dev, status.st_ino})) throw WriteError(path);
  if (!S_ISREG(status.st_mode)) throw NoRegularFile(path);
  // Another name of the same file would change with it.
  if (status.st_nlink > 1) {
    throw FeedbackRefused("フィードバック「" + FileNameText(path.string()) +
                          "」はほかの名前もあるファイル（ハードリンク）なので書き込みません");
  }
  if (!ReplaceContent(entry.Get(), text, status.st_size)) throw WriteError(path);
  return path;
}

}  // namespace pelmora::batch
