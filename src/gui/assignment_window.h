// The 課題 window: an assignment's title, description and cases beside the
// main window, drawn from the session's 課題 view. 確認 grades the source
// pane's text on a copy, as pelmora-run grades a student's file; a failed
// case of a program that assembled can be loaded into the main window, and
// the line of an assembly error selected in the source pane.
#pragma once

#include <QDialog>

#include "core/session/assignment_view.h"

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;
class QTextEdit;
class TForm1;

namespace pelmora::gui {

class AssignmentWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AssignmentWindow(TForm1* form);

  // The view the window draws: the session's.
  const AssignmentView& View() const;
  // The column a kind of text stands in, or -1 where the window has none.
  int ColumnOf(CaseColumn column) const;

  QLabel* Title1 = nullptr;  // the title, above the description
  QTextEdit* Description1 = nullptr;
  QTableWidget* Cases1 = nullptr;
  QLabel* Summary1 = nullptr;
  // The file's problem after 確認; its line, when it names one, is selected
  // in the source pane by a click.
  QPushButton* Problem1 = nullptr;
  QPushButton* CheckButton1 = nullptr;
  QPushButton* LoadButton1 = nullptr;
  QAction* Check1 = nullptr;  // 確認, F5 in this window and the main one

 public slots:
  void Check1Click();
  void LoadButton1Click();
  void Problem1Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowRows();
  void FitColumns();
  void UpdateLoadButton();
  // The description as tall as its text, up to a third of the window; it
  // scrolls beyond.
  void FitDescription();

  TForm1* form_;
};

}  // namespace pelmora::gui
