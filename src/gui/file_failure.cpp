#include "gui/file_failure.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <optional>

#include "core/files/file_bytes.h"

namespace pelmora::gui {

namespace {

const char* FailureVerb(FileAccess access) {
  switch (access) {
    case FileAccess::Open:
      return "開けません";
    case FileAccess::Read:
      return "読み込めません";
    case FileAccess::Save:
      break;
  }
  return "保存できません";
}

std::optional<int> ReadingErrorNumber(const QFileInfo& file) {
  if (file.isDir()) return EISDIR;
  if (!file.exists()) return ENOENT;
  if (!file.isFile()) return pelmora::kNotRegularFile;
  if (!file.isReadable()) return EACCES;
  return std::nullopt;
}

// The file is written beside itself and renamed over the old one, so its
// folder must take new files.
std::optional<int> SavingErrorNumber(const QFileInfo& file) {
  if (file.isDir()) return EISDIR;
  const QFileInfo folder(file.absolutePath());
  if (!folder.exists()) return ENOENT;
  if (!folder.isDir()) return ENOTDIR;
  if (file.exists() && !file.isWritable()) return EACCES;
  if (!folder.isWritable()) return EACCES;
  return std::nullopt;
}

}  // namespace

QString FileFailureMessage(const QString& path, FileAccess access, const QString& toolkitReason) {
  const QFileInfo file(path);
  const std::optional<int> errorNumber =
      access == FileAccess::Save ? SavingErrorNumber(file) : ReadingErrorNumber(file);
  const std::string reason =
      errorNumber ? pelmora::FileErrorReason(*errorNumber) : toolkitReason.toStdString();
  return QString::fromStdString(pelmora::FileErrorMessage(
      QDir::toNativeSeparators(path).toStdString(), FailureVerb(access), reason));
}

}  // namespace pelmora::gui
