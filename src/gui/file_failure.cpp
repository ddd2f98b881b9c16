#include "gui/file_failure.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <optional>

#include "core/files/file_bytes.h"

namespace pelmora::gui {

namespace {

// A new file is made in its folder; an existing one is written beside itself
// and renamed over the old one, or in place when the folder takes no new
// files, so then only the file's own rights matter.
std::optional<int> SavingErrorNumber(const QFileInfo& file) {
  if (file.isDir()) return EISDIR;
  const QFileInfo folder(file.absolutePath());
  if (!folder.exists()) return ENOENT;
  if (!folder.isDir()) return ENOTDIR;
  if (file.exists()) {
    if (!file.isWritable()) return EACCES;
  } else if (!folder.isWritable()) {
    return EACCES;
  }
  return std::nullopt;
}

}  // namespace

QString SaveFailureMessage(const QString& path, const QString& toolkitReason) {
  const std::optional<int> errorNumber = SavingErrorNumber(QFileInfo(path));
  const std::string reason =
      errorNumber ? pelmora::FileErrorReason(*errorNumber) : toolkitReason.toStdString();
  return QString::fromStdString(pelmora::FileErrorMessage(
      QDir::toNativeSeparators(path).toStdString(), "保存できません", reason));
}

}  // namespace pelmora::gui
