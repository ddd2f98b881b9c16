// ファイル > 課題を開く… and the loading of an assignment's case into the
// main window, so that the student can step through it.
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <optional>
#include <string>

#include "core/files/file_bytes.h"
#include "core/grading/assembled_program.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"
#include "gui/UPelmora.h"
#include "gui/assignment_window.h"
#include "gui/control_captions.h"
#include "gui/file_dialog.h"
#include "gui/pane_text.h"

namespace {

constexpr int kWindowGap = 8;  // between the main window and the 課題 window

// The assignment, or the message of why it cannot be used
// (file:line:column for a TOML error).
std::optional<pelmora::Assignment> ReadAssignment(const QString& path, QString& problem) {
  try {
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
  File1->insertAction(Save1, OpenAssignment1);
  AssignmentDialog1 = new pelmora::gui::FileDialog(pelmora::gui::FileDialog::Kind::Open, this);
  AssignmentDialog1->setObjectName(QStringLiteral("AssignmentDialog1"));
  AssignmentDialog1->SetNameFilter(QStringLiteral("課題ファイル (*.toml)"));
  connect(OpenAssignment1, &QAction::triggered, this, &TForm1::OpenAssignment1Click);
}

void TForm1::OpenAssignment1Click() {
  const std::optional<QString> path = AssignmentDialog1->Execute();
  if (!path) return;
  QString problem;
  std::optional<pelmora::Assignment> assignment = ReadAssignment(*path, problem);
  if (!assignment) {
    SetStatusText(problem);
    return;
  }
  // One assignment at a time: the new one takes the old one's place.
  delete AssignmentWindow1;
  AssignmentWindow1 = new pelmora::gui::AssignmentWindow(this, std::move(*assignment));
  const QRect frame = frameGeometry();
  AssignmentWindow1->move(frame.right() + kWindowGap, frame.top());
  AssignmentWindow1->show();
  AssignmentWindow1->raise();
}

void TForm1::LoadAssignmentCase(const pelmora::AssignmentCase& entry) {
  ShowAssembly(session_.LoadCase(CurrentTexts(), SourcePaneText(), entry));
}
