// The file commands and the version command of the main window.
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <filesystem>
#include <optional>

#include "core/files/file_bytes.h"
#include "core/files/source_file.h"
#include "gui/UPelmora.h"
#include "gui/UVersion.h"
#include "gui/error_display.h"
#include "gui/file_dialog.h"
#include "gui/file_failure.h"
#include "gui/pane_text.h"
#include "gui/save_question.h"

namespace {

std::filesystem::path FileSystemPath(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The core's reader, as pelmora-run reads programs; nothing when it fails,
// after the error display has shown why.
std::optional<pelmora::SourceText> ReadSource(QWidget* parent, const QString& path) {
  try {
    return pelmora::ReadSourceFile(FileSystemPath(path));
  } catch (const pelmora::FileError& error) {
    pelmora::gui::ShowErrorDisplay(parent, QString::fromStdString(error.what()));
  }
  return std::nullopt;
}

}  // namespace

std::u16string TForm1::SourcePaneText() const { return pelmora::gui::FileTextOfPane(*Memo2); }

bool TForm1::MayDiscardSource() {
  if (!baseline_.IsChanged(SourcePaneText())) return true;
  switch (SaveQuestion1->Ask()) {
    case pelmora::gui::SaveQuestion::Answer::Save:
      return SaveSource();
    case pelmora::gui::SaveQuestion::Answer::Discard:
      return true;
    case pelmora::gui::SaveQuestion::Answer::Cancel:
      break;
  }
  return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (MayDiscardSource()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::N4Click() {
  if (!MayDiscardSource()) return;
  Memo2->clear();
  baseline_.Reset(SourcePaneText());
  readAs_ = pelmora::SourceEncoding::CodePage932;
}

void TForm1::Open1Click() {
  if (!MayDiscardSource()) return;
  const std::optional<QString> path = OpenDialog1->Execute();
  if (!path) return;
  const std::optional<pelmora::SourceText> read = ReadSource(this, *path);
  if (!read) return;
  Memo2->setPlainText(pelmora::gui::PaneTextOfFileText(read->Text));
  baseline_.Reset(SourcePaneText());
  readAs_ = read->Encoding;
  // Only a file read as UTF-8 without a mark, or one whose separators were
  // replaced, is reported; any other open leaves the status line as it was.
  if (const pelmora::WideText note = pelmora::OpenedFileNote(*read); !note.empty()) {
    SetStatusText(pelmora::gui::ToQString(note));
  }
  Memo2->setFocus();
}

void TForm1::Save1Click() { SaveSource(); }

bool TForm1::SaveSource() {
  const std::optional<QString> path = SaveDialog1->Execute();
  if (!path) return false;
  const std::u16string text = SourcePaneText();
  const std::string bytes = pelmora::EncodeSourceFile(text, readAs_);
  // The text goes to a temporary file that replaces the old one only when
  // all of it was written, so a failed save leaves the old file whole. In a
  // folder that takes no new files, the file itself is written instead.
  QSaveFile file(*path);
  file.setDirectWriteFallback(true);
  const auto size = static_cast<qint64>(bytes.size());
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size ||
      !file.commit()) {
    pelmora::gui::ShowErrorDisplay(this,
                                   pelmora::gui::SaveFailureMessage(*path, file.errorString()));
    return false;
  }
  baseline_.Reset(text);
  return true;
}

void TForm1::N1Click() { Form2->exec(); }
