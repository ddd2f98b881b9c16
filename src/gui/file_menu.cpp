// The file commands and the version command of the main window, and the
// recovery of a changed source pane.
#include <unistd.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>
#include <string>

#include "core/files/file_bytes.h"
#include "core/files/file_save.h"
#include "core/files/recovery_file.h"
#include "core/files/source_file.h"
#include "core/files/unlikely_program.h"
#include "core/messages.h"
#include "core/session/view_constants.h"
#include "gui/UPelmora.h"
#include "gui/UVersion.h"
#include "gui/error_display.h"
#include "gui/file_dialog.h"
#include "gui/pane_text.h"
#include "gui/save_question.h"
#include "gui/two_answer_question.h"

namespace {

// The recovery timer's period in milliseconds. While the pane differs from what was saved, each
// tick rewrites the recovery file, so at most about 30 seconds of edits are missing from it.
// RemoveRecovery stops the timer, and the next edit starts it again.
constexpr int kRecoveryInterval = 30000;  // ms

// On Windows the path becomes wide text with native separators. Elsewhere it is encoded with the
// toolkit's file-name encoding, so the core's file functions get the same bytes the system uses
// for the name.
std::filesystem::path FileSystemPath(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Turns a path that the core hands back into text by decoding path.string() with the toolkit's
// file-name encoding, the reverse of FileSystemPath.
QString PathText(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// The file's bytes, read as pelmora-run reads programs, after the question
// for a file that may not be a program; nothing when it fails, after the
// error display has shown why, or when the user does not want the file.
std::optional<std::string> ReadSource(QWidget* parent, const QString& path,
                                      pelmora::gui::TwoAnswerQuestion& unlikely) {
  const std::filesystem::path file = FileSystemPath(path);
  try {
    std::string bytes;
    try {
      // An allocation failure while reading the whole file is passed to ThrowOpenError with
      // ENOMEM, so that it reaches the FileError handler below and is reported as a failure to
      // open.
      bytes = pelmora::ReadFileBytes(file);
    } catch (const std::bad_alloc&) {
      pelmora::ThrowOpenError(file, ENOMEM);
    }
    // The core gives a question only for bytes it judges unlikely to be a program. Any answer
    // other than Accept drops the file without a message.
    const std::optional<std::string> question = pelmora::UnlikelyProgramQuestion(
        QDir::toNativeSeparators(path).toStdString(), bytes.size(), bytes);
    if (question && unlikely.Ask(QString::fromStdString(*question)) !=
                        pelmora::gui::TwoAnswerQuestion::Answer::Accept) {
      return std::nullopt;
    }
    return bytes;
  } catch (const pelmora::FileError& error) {
    pelmora::gui::ShowErrorDisplay(parent, QString::fromStdString(error.what()));
  } catch (const std::bad_alloc&) {
    pelmora::gui::ShowErrorDisplay(parent,
                                   QString::fromStdString(pelmora::OpenErrorMessage(
                                       QDir::toNativeSeparators(path).toStdString(), ENOMEM)));
  }
  return std::nullopt;
}

// What a save wrote: the error message, or the note on what it could not
// keep of the old file (empty when it kept everything).
struct WriteResult {
  // Set only when the save threw; KeptNote is then left empty.
  std::optional<QString> Error;
  std::u16string KeptNote;
};

// Writes the bytes as the file's whole new content, beside it and renamed
// over it, or in place where the core's save must (see SaveFile).
WriteResult WriteSourceBytes(const std::filesystem::path& file, const std::string& bytes) {
  try {
    // The note describes what SaveFile, given the state folder, could not keep of the old file. It
    // is shown once the session records the save.
    return {std::nullopt,
            pelmora::SavedFileKeptNote(pelmora::SaveFile(file, bytes, pelmora::StateFolder()))};
  } catch (const pelmora::FileError& error) {
    return {QString::fromStdString(error.what()), {}};
  }
}

// True only for two non-empty names that resolve to the same existing file. canonicalFilePath is
// empty for a missing file, so two missing names never match.
bool IsSameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const QString canonical = QFileInfo(a).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

}  // namespace

// The three questions are children of the window and are made once here. The replace and open
// questions take Escape as their reject answer; the restore question is built without that.
void TForm1::BuildFileCommands() {
  using pelmora::gui::ToQString;
  OverwriteQuestion1 = new pelmora::gui::TwoAnswerQuestion(this, ToQString(pelmora::kReplaceAnswer),
                                                           ToQString(pelmora::kCancelAnswer),
                                                           /*escapeRejects=*/true);
  OverwriteQuestion1->setObjectName(QStringLiteral("OverwriteQuestion1"));
  RestoreQuestion1 = new pelmora::gui::TwoAnswerQuestion(this, ToQString(pelmora::kRestoreAnswer),
                                                         ToQString(pelmora::kDropRecoveryAnswer),
                                                         /*escapeRejects=*/false);
  RestoreQuestion1->setObjectName(QStringLiteral("RestoreQuestion1"));
  OpenQuestion1 = new pelmora::gui::TwoAnswerQuestion(this, ToQString(pelmora::kOpenAnswer),
                                                      ToQString(pelmora::kCancelAnswer),
                                                      /*escapeRejects=*/true);
  OpenQuestion1->setObjectName(QStringLiteral("OpenQuestion1"));
  recoveryTimer_ = new QTimer(this);
  recoveryTimer_->setInterval(kRecoveryInterval);
  connect(recoveryTimer_, &QTimer::timeout, this, &TForm1::RecoveryTick);
  // Any edit starts the timer; only its tick compares the whole text.
  connect(Memo2, &QPlainTextEdit::textChanged, this, [this] {
    if (!recoveryTimer_->isActive()) recoveryTimer_->start();
  });
}

std::u16string TForm1::SourcePaneText() const { return pelmora::gui::FileTextOfPane(*Memo2); }

QString TForm1::FilePath() const { return pelmora::gui::ToQString(session_.FileName()); }

// Returns true when the pane needs no save question, when the save succeeds, or on Discard, which
// also removes the recovery file. It returns false on Cancel or when the save fails or is
// cancelled.
bool TForm1::MayDiscardSource() {
  if (!session_.NeedsSaveQuestion(SourcePaneText())) return true;
  switch (SaveQuestion1->Ask()) {
    case pelmora::gui::SaveQuestion::Answer::Save:
      return SaveSource();
    case pelmora::gui::SaveQuestion::Answer::Discard:
      RemoveRecovery();
      return true;
    case pelmora::gui::SaveQuestion::Answer::Cancel:
      break;
  }
  return false;
}

// The recovery file is removed again here because MayDiscardSource removes nothing when no
// question was needed. A window that closes therefore leaves nothing to offer at the next start.
void TForm1::closeEvent(QCloseEvent* event) {
  if (MayDiscardSource()) {
    RemoveRecovery();
    event->accept();
  } else {
    event->ignore();
  }
}

// Clearing confirmedLink_ means a link confirmed for the old text is asked about again at the next
// save.
void TForm1::N4Click() {
  if (!MayDiscardSource()) return;
  ShowView(session_.New(CurrentTexts()));
  confirmedLink_.clear();
}

// The order is: the question about unsaved text, then the dialog, then the read. The view changes
// only after the bytes were read and accepted. The recovery file is removed last, since the pane
// now matches the file.
void TForm1::Open1Click() {
  if (!MayDiscardSource()) return;
  const std::optional<QString> path = OpenDialog1->Execute();
  if (!path) return;
  const std::optional<std::string> bytes = ReadSource(this, *path, *OpenQuestion1);
  if (!bytes) return;
  ShowView(session_.Open(CurrentTexts(), *bytes, path->toStdU16String()));
  confirmedLink_.clear();
  RemoveRecovery();
  Memo2->setFocus();
}

void TForm1::Save1Click() { SaveSource(); }

// Returns true without asking when the name is not an existing regular file, or is the window's
// own file. For example, a folder passes here, and the save then fails with its own message.
bool TForm1::MayReplace(const QString& path) {
  // A folder, a pipe or a missing folder fails with its own message.
  const QFileInfo chosen(path);
  if (!chosen.isFile() || IsSameFile(path, FilePath())) return true;
  const std::string name = QDir::toNativeSeparators(path).toStdString();
  return OverwriteQuestion1->Ask(QString::fromStdString(pelmora::OverwriteQuestionText(name))) ==
         pelmora::gui::TwoAnswerQuestion::Answer::Accept;
}

// FindSaveTarget resolves the chosen name; if it fails, the message is shown and nothing is
// returned. A plain target goes through MayReplace. A target reached through a link asks the link
// question naming both paths, unless the same name was confirmed before. The name is then
// remembered, so later saves to it ask nothing.
std::optional<std::filesystem::path> TForm1::ChooseSaveFile(const QString& path) {
  pelmora::SaveTarget target;
  try {
    target = pelmora::FindSaveTarget(FileSystemPath(path));
  } catch (const pelmora::FileError& error) {
    pelmora::gui::ShowErrorDisplay(this, QString::fromStdString(error.what()));
    return std::nullopt;
  }
  if (!target.ThroughLink) {
    if (!MayReplace(path)) return std::nullopt;
    return target.File;
  }
  // The file the link leads to is named, once for the text and the link.
  if (confirmedLink_ != path) {
    const std::string question =
        pelmora::LinkQuestionText(QDir::toNativeSeparators(path).toStdString(),
                                  QDir::toNativeSeparators(PathText(target.File)).toStdString());
    if (OverwriteQuestion1->Ask(QString::fromStdString(question)) !=
        pelmora::gui::TwoAnswerQuestion::Answer::Accept) {
      return std::nullopt;
    }
  }
  confirmedLink_ = path;
  return target.File;
}

// The dialog is always shown; it offers the last name. Next the target is chosen, the session
// turns the pane into bytes, and the bytes are written. On a write error the session is left as it
// was and false is returned. On success the session records the name and the kept note, and the
// recovery file is removed.
bool TForm1::SaveSource() {
  const std::optional<QString> path = SaveDialog1->Execute();
  if (!path) return false;
  const std::optional<std::filesystem::path> file = ChooseSaveFile(*path);
  if (!file) return false;
  const std::string bytes = session_.SaveBytes(SourcePaneText());
  const WriteResult written = WriteSourceBytes(*file, bytes);
  if (written.Error) {
    pelmora::gui::ShowErrorDisplay(this, *written.Error);
    return false;
  }
  ShowView(session_.Saved(CurrentTexts(), path->toStdU16String(), written.KeptNote));
  RemoveRecovery();
  return true;
}

void TForm1::N1Click() { Form2->exec(); }

// ---- recovery ------------------------------------------------------------

QString TForm1::RecoveryPath() const {
  // The file's place depends on the state folder and on ThisWindow().
  return PathText(pelmora::RecoveryFilePath(pelmora::StateFolder(), pelmora::ThisWindow()));
}

// Writes nothing when the pane needs no save question. Otherwise it stores the text, the session's
// ReadAs value and the file name, encoded with the file-name encoding. It returns the error's
// message when the write fails.
std::optional<QString> TForm1::WriteRecovery() {
  const std::u16string text = SourcePaneText();
  if (!session_.NeedsSaveQuestion(text)) return std::nullopt;
  const std::string name = QFile::encodeName(FilePath()).toStdString();
  try {
    pelmora::WriteRecoveryFile(FileSystemPath(RecoveryPath()), {text, session_.ReadAs(), name});
  } catch (const pelmora::FileError& error) {
    return QString::fromStdString(error.what());
  }
  return std::nullopt;
}

void TForm1::RemoveRecovery() {
  recoveryTimer_->stop();
  QFile::remove(RecoveryPath());
}

// If the text was edited back to match the saved file, the stale recovery file is removed and the
// timer stops. A failed write is reported on the status line rather than in the error display.
void TForm1::RecoveryTick() {
  if (!session_.NeedsSaveQuestion(SourcePaneText())) {
    RemoveRecovery();
    return;
  }
  if (const std::optional<QString> error = WriteRecovery()) SetStatusText(*error);
}

// Leftover partial files are cleared before one left recovery file is looked for. A file that
// cannot be read is reported and left in place. Accept restores the text, offers its name for the
// next save and writes this window's own recovery file at once; the other answer only removes the
// left file.
void TForm1::OfferRecovery() {
  const std::filesystem::path folder = pelmora::StateFolder();
  pelmora::RemoveLeftPartialFiles(folder);
  const std::optional<std::filesystem::path> left = pelmora::FindLeftRecoveryFile(folder);
  if (!left) return;
  const pelmora::LeftRecovery read = pelmora::ReadLeftRecoveryFile(*left);
  if (!read.Source) {
    pelmora::gui::ShowErrorDisplay(this, QString::fromStdString(read.Message));
    return;
  }
  const pelmora::RecoveredSource& source = *read.Source;
  using Answer = pelmora::gui::TwoAnswerQuestion::Answer;
  const Answer answer = RestoreQuestion1->Ask(pelmora::gui::ToQString(pelmora::kRestoreQuestion));
  if (answer == Answer::Closed) return;  // offered again at the next start
  if (answer == Answer::Accept) {
    const QString name = QFile::decodeName(QByteArray::fromStdString(source.FileName));
    ShowView(session_.Restore(source.Text, source.Encoding, name.toStdU16String()));
    if (!name.isEmpty()) SaveDialog1->SetFileName(name);
    if (const std::optional<QString> error = WriteRecovery()) {
      // The left file stays, so that the text is offered again.
      pelmora::gui::ShowErrorDisplay(this, *error);
      return;
    }
  }
  // Errors from the removal are ignored; a file that stays is offered again at the next start.
  std::error_code ignored;
  std::filesystem::remove(*left, ignored);
}
