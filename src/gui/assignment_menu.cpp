// ファイル > 課題を開く… and the loading of an assignment's case into the
// main window, so that the student can step through it.
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <optional>
#include <string>

#include "core/files/file_bytes.h"
#include "core/grading/assembled_program.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"
#include "core/texts/assignment_window_texts.h"
#include "gui/UPelmora.h"
#include "gui/assignment_window.h"
#include "gui/control_captions.h"
#include "gui/file_dialog.h"
#include "gui/helper_windows.h"
#include "gui/pane_text.h"

namespace {

// The assignment, or the message of why it cannot be used
// (file:line:column for a TOML error).
std::optional<pelmora::Assignment> ReadAssignment(const QString& path, QString& problem) {
  // Each of the two error kinds leaves its message in problem and falls through to nullopt; any
  // other exception reaches the caller.
  try {
    // The path goes through QFile::encodeName, so the core gets it in the file system's local
    // 8-bit encoding rather than as a QString.
    return pelmora::ReadAssignment(QFile::encodeName(path).toStdString());
  } catch (const pelmora::AssignmentError& error) {
    problem = QString::fromStdString(error.what());
  } catch (const pelmora::FileError& error) {
    problem = QString::fromStdString(error.what());
  }
  return std::nullopt;
}

}  // namespace

void TForm1::BuildAssignmentMenu() {
  OpenAssignment1 = new QAction(pelmora::gui::Caption("Form1", "OpenAssignment1"), File1);
  OpenAssignment1->setObjectName(QStringLiteral("OpenAssignment1"));
  // Inserted before Save1, so the item stands just above the save item in the File menu.
  File1->insertAction(Save1, OpenAssignment1);
  // Built once with the menu and reused for every opening, so the dialog keeps its own state
  // between openings.
  AssignmentDialog1 = new pelmora::gui::FileDialog(pelmora::gui::FileDialog::Kind::Open, this);
  AssignmentDialog1->setObjectName(QStringLiteral("AssignmentDialog1"));
  AssignmentDialog1->SetNameFilter(pelmora::gui::ToQString(pelmora::kAssignmentFileFilter));
  connect(OpenAssignment1, &QAction::triggered, this, &TForm1::OpenAssignment1Click);
}

void TForm1::OpenAssignment1Click() {
  const std::optional<QString> path = AssignmentDialog1->Execute();
  // A cancelled dialog changes nothing.
  if (!path) return;
  QString problem;
  std::optional<pelmora::Assignment> assignment = ReadAssignment(*path, problem);
  if (!assignment) {
    // A file that cannot be read leaves the current assignment and its window in place; only the
    // status text tells why.
    SetStatusText(problem);
    return;
  }
  // One assignment at a time: the new one takes the old one's place.
  delete AssignmentWindow1;
  AssignmentWindow1 = nullptr;
  // The session takes the assignment before the new window is built, because the window's
  // constructor reads the session's view through AssignmentShown.
  session_.OpenAssignment(std::move(*assignment));
  AssignmentWindow1 = new pelmora::gui::AssignmentWindow(this);
  pelmora::gui::ShowHelper(*this, AssignmentWindow1);
}

void TForm1::LoadAssignmentCase(const pelmora::AssignmentCase& entry) {
  ShowAssembly(session_.LoadCase(CurrentTexts(), SourcePaneText(), entry));
}

void TForm1::CheckAssignment() { session_.CheckAssignment(SourcePaneText()); }

void TForm1::LoadAssignmentRow(std::size_t row) {
  ShowAssembly(session_.LoadAssignmentRow(CurrentTexts(), SourcePaneText(), row));
}

void TForm1::SelectSourceLine(std::size_t line) {
  // Blocks are numbered from 0, so line is zero-based; a line past the end gives an invalid block
  // and nothing is selected.
  const QTextBlock block = Memo2->document()->findBlockByNumber(static_cast<int>(line));
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  // Anchor at the block's start and cursor at its end, so the whole line is selected.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  Memo2->setTextCursor(cursor);
  Memo2->ensureCursorVisible();
  // Focus moves to the source pane, where the selection is shown.
  Memo2->setFocus();
}
