// A shown main window with a temporary folder for its files and the error
// display captured, for the tests of opening and saving.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "gui/error_display.h"
#include "main_window_driver.h"

namespace pelmora::gui_test {

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
  return file.readAll();
}

[[nodiscard]] inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct FileWindowFixture {
  // Returns false when the window could not be shown.
  [[nodiscard]] bool SetUpWindow() {
    dir = std::make_unique<QTemporaryDir>();
    errors.clear();
    pelmora::gui::ReplaceErrorDisplay(
        [this](QWidget*, const QString& message) { errors.append(message); });
    form = ShowWindow();
    return dir->isValid() && form;
  }

  void TearDownWindow() {
    form.reset();
    pelmora::gui::ReplaceErrorDisplay(nullptr);
    if (dir) {
      QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    dir.reset();
  }

  QString Path(const QString& name) const { return dir->filePath(name); }
  void Open(const QString& path) { OpenThroughDialog(*form, path); }
  void Save(const QString& path) { SaveThroughDialog(*form, path); }

  std::unique_ptr<TForm1> form;
  std::unique_ptr<QTemporaryDir> dir;
  QStringList errors;  // messages that the error display was given
};

}  // namespace pelmora::gui_test
