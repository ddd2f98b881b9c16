// The 課題 window: an assignment's title, description and cases beside the
// main window. 確認 grades the source pane's text on a copy, as pelmora-run
// grades a student's file; a failed case can be loaded into the main window.
#pragma once

#include <QWidget>
#include <optional>

#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TForm1;

namespace pelmora::gui {

class AssignmentWindow : public QWidget {
  Q_OBJECT

 public:
  // The window's columns.
  enum Column { kCaseColumn = 0, kResultColumn = 1, kReasonColumn = 2 };

  AssignmentWindow(TForm1* form, pelmora::Assignment assignment);

  const pelmora::Assignment& Assignment() const { return assignment_; }
  // The grade of the last 確認, absent before it.
  const std::optional<pelmora::FileGrade>& Grade() const { return grade_; }

  QLabel* Title1 = nullptr;  // the title, above the description
  QPlainTextEdit* Description1 = nullptr;
  QTableWidget* Cases1 = nullptr;
  QLabel* Summary1 = nullptr;
  QPushButton* CheckButton1 = nullptr;
  QPushButton* LoadButton1 = nullptr;
  QAction* Check1 = nullptr;  // 確認, F5 in this window and the main one

 public slots:
  void Check1Click();
  void LoadButton1Click();

 private:
  void ShowCases();
  void ShowGrade();
  void UpdateLoadButton();
  // The row's case when it failed at the last 確認, else -1.
  int FailedCaseOf(int row) const;

  TForm1* form_;
  pelmora::Assignment assignment_;
  std::optional<pelmora::FileGrade> grade_;
};

}  // namespace pelmora::gui
