#include "gui/file_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "core/files/file_bytes.h"
#include "core/messages.h"
#include "core/session/view_constants.h"

namespace pelmora::gui {

namespace {

// The system's reason why the name may not be written: a read-only file
// system (EROFS) differs from missing rights (EACCES).
std::optional<int> WriteErrorNumber(const QString& path) {
#ifdef _WIN32
  if (!QFileInfo(path).isWritable()) return EACCES;
#else
  if (::access(QFile::encodeName(path).constData(), W_OK) != 0) return errno;
#endif
  return std::nullopt;
}

// A new file is made in its folder; an existing one is written beside itself
// and renamed over the old one, or in place when the folder takes no new
// files, so then only the file's own rights matter.
std::optional<int> SavingErrorNumber(const QFileInfo& file) {
  if (file.isDir()) return EISDIR;
  const QFileInfo folder(file.absolutePath());
  if (!folder.exists()) return ENOENT;
  if (!folder.isDir()) return ENOTDIR;
  return WriteErrorNumber(file.exists() ? file.filePath() : folder.filePath());
}

}  // namespace

QString SaveFailureMessage(const QString& path, const QString& toolkitReason) {
  const std::optional<int> errorNumber = SavingErrorNumber(QFileInfo(path));
  const std::string reason =
      errorNumber ? pelmora::FileErrorReason(*errorNumber) : toolkitReason.toStdString();
  return QString::fromStdString(
      pelmora::SaveFailureMessage(QDir::toNativeSeparators(path).toStdString(), reason));
}

}  // namespace pelmora::gui
