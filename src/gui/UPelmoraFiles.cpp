// The file commands and the version command of the main window.
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <cerrno>
#include <new>
#include <optional>
#include <string_view>

#include "core/files/file_bytes.h"
#include "core/files/source_file.h"
#include "gui/UPelmora.h"
#include "gui/UVersion.h"
#include "gui/error_display.h"
#include "gui/file_dialog.h"
#include "gui/file_failure.h"
#include "gui/pane_text.h"

namespace {

// Reads and decodes the whole file; nothing when it fails, after the error
// display has shown why.
std::optional<QString> ReadSourceFile(QWidget* parent, const QString& path) {
  // A pipe or a device could block the window for ever or never end.
  if (const QFileInfo info(path); info.exists() && !info.isFile() && !info.isDir()) {
    pelmora::gui::ShowErrorDisplay(
        parent, pelmora::gui::FileFailureMessage(path, pelmora::gui::FileAccess::Open, QString()));
    return std::nullopt;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    pelmora::gui::ShowErrorDisplay(
        parent,
        pelmora::gui::FileFailureMessage(path, pelmora::gui::FileAccess::Open, file.errorString()));
    return std::nullopt;
  }
  try {
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
      pelmora::gui::ShowErrorDisplay(
          parent, pelmora::gui::FileFailureMessage(path, pelmora::gui::FileAccess::Read,
                                                   file.errorString()));
      return std::nullopt;
    }
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return pelmora::gui::PaneTextOfFileText(pelmora::DecodeSourceFile(view));
  } catch (const std::bad_alloc&) {
    pelmora::gui::ShowErrorDisplay(
        parent,
        pelmora::gui::FileFailureMessage(path, pelmora::gui::FileAccess::Read,
                                         QString::fromStdString(pelmora::FileErrorReason(ENOMEM))));
  }
  return std::nullopt;
}

}  // namespace

void TForm1::N4Click() { Memo2->clear(); }

void TForm1::Open1Click() {
  const std::optional<QString> path = OpenDialog1->Execute();
  if (!path) return;
  const std::optional<QString> text = ReadSourceFile(this, *path);
  if (!text) return;
  Memo2->setPlainText(*text);
  Memo2->setFocus();
}

void TForm1::Save1Click() {
  const std::optional<QString> path = SaveDialog1->Execute();
  if (!path) return;
  const std::string bytes = pelmora::EncodeSourceFile(pelmora::gui::FileTextOfPane(*Memo2));
  // The text goes to a temporary file that replaces the old one only when
  // all of it was written, so a failed save leaves the old file whole.
  QSaveFile file(*path);
  if (!file.open(QIODevice::WriteOnly)) {
    pelmora::gui::ShowErrorDisplay(
        this, pelmora::gui::FileFailureMessage(*path, pelmora::gui::FileAccess::Save,
                                               file.errorString()));
    return;
  }
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size || !file.commit()) {
    pelmora::gui::ShowErrorDisplay(
        this, pelmora::gui::FileFailureMessage(*path, pelmora::gui::FileAccess::Save,
                                               file.errorString()));
  }
}

void TForm1::N1Click() { Form2->exec(); }
