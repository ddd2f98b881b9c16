// The main window: the machine's registers and memory view, the source pane,
// and every command of the program as one of its handlers.
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <optional>
#include <string>

#include "core/machine/machine.h"
#include "core/session/session.h"

class QAction;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTimer;
namespace pelmora {
struct AssignmentCase;
}  // namespace pelmora
namespace pelmora::gui {
class AssignmentWindow;
class FileDialog;
class GuideLink;
class SaveQuestion;
class CycleView;
class SourcePane;
class TInstructionList;
class TwoAnswerQuestion;
}  // namespace pelmora::gui
class TForm2;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // The memory view shows sixteen rows.
  static constexpr int kViewRows = pelmora::kViewRows;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The machine is plain data of the window; tests and tools read it.
  pelmora::MachineState& Machine() { return session_.Machine(); }
  const pelmora::MachineState& Machine() const { return session_.Machine(); }

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;  // accumulator field, never read
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;  // program counter field
  QScrollBar* ScrollBar1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;  // memory view, never read
  QPushButton* Button1 = nullptr;   // start
  QPlainTextEdit* Memo2 = nullptr;  // source pane
  QPushButton* Button2 = nullptr;   // step
  QPushButton* Button3 = nullptr;   // exit
  QPushButton* Button4 = nullptr;   // assemble
  QLineEdit* Edit3 = nullptr;       // memory patch field
  QPushButton* Button6 = nullptr;   // memory patch
  QStatusBar* StatusBar1 = nullptr;
  QMenu* File1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* N1 = nullptr;               // version information
  QAction* Open1 = nullptr;            // open
  QAction* Save1 = nullptr;            // save
  QAction* N2 = nullptr;               // exit
  QAction* N3 = nullptr;               // separator
  QAction* N4 = nullptr;               // new
  QAction* N5 = nullptr;               // separator
  QAction* Guide1 = nullptr;           // the user guide
  QAction* OpenAssignment1 = nullptr;  // opens an assignment in the 課題 window
  pelmora::gui::FileDialog* AssignmentDialog1 = nullptr;
  // The assignment last opened; absent before the first.
  pelmora::gui::AssignmentWindow* AssignmentWindow1 = nullptr;
  pelmora::gui::FileDialog* OpenDialog1 = nullptr;
  pelmora::gui::FileDialog* SaveDialog1 = nullptr;
  TForm2* Form2 = nullptr;  // the version dialog, created once
  // Asked before a changed source pane would be discarded.
  pelmora::gui::SaveQuestion* SaveQuestion1 = nullptr;
  // Asked when the save dialog chose another existing file (置き換える /
  // キャンセル), and at the start when a recovery file was left (復元 / 破棄).
  pelmora::gui::TwoAnswerQuestion* OverwriteQuestion1 = nullptr;
  pelmora::gui::TwoAnswerQuestion* RestoreQuestion1 = nullptr;
  // Asked before a file that may not be a program goes into the source
  // pane (開く / キャンセル).
  pelmora::gui::TwoAnswerQuestion* OpenQuestion1 = nullptr;
  // Opens the user guide in the desktop's browser.
  pelmora::gui::GuideLink* GuideLink1 = nullptr;

  // The run menu and the instruction list (run_menu.cpp).
  QMenu* Run1 = nullptr;
  QAction* Assemble1 = nullptr;     // the assemble button's command
  QAction* Start1 = nullptr;        // the start button's command
  QAction* Step1 = nullptr;         // the step button's command
  QAction* StepBack1 = nullptr;     // take the last command back
  QAction* RunToCursor1 = nullptr;  // run to the source cursor's line
  QAction* SlowRun1 = nullptr;      // step on a timer, checked while it runs
  QAction* Instructions1 = nullptr;
  pelmora::gui::TInstructionList* FormInstructions = nullptr;
  // The 命令サイクル window (cycle_menu.cpp), created hidden.
  QAction* Cycle1 = nullptr;
  pelmora::gui::CycleView* CycleView1 = nullptr;

 public slots:
  void FormCreate();
  void ScrollBar1Change();
  void Button6Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void N2Click();
  void N1Click();
  void N4Click();
  void Open1Click();
  void Save1Click();
  void Guide1Click();
  void OpenAssignment1Click();
  void StepBack1Click();
  void RunToCursor1Click();
  void SlowRun1Click();
  void Instructions1Click();
  void Cycle1Click();
  // One instruction of the slow run; the timer calls it, and so may tests.
  void SlowRunTick();
  // Every 30 s while the source pane is changed: its recovery file is
  // written, or removed once the pane is unchanged again. Tests call it.
  void RecoveryTick();

 public:
  void FillMemoryView();
  void RefreshMemoryRow(pelmora::Cell address);

  // Assembles as アセンブル does, then sets the case's words and its start
  // address as one command to step back over (assignment_menu.cpp). A
  // label the case names and the program lacks changes nothing.
  void LoadAssignmentCase(const pelmora::AssignmentCase& entry);
  // The 課題 view of the assignment last opened, none before; its 確認 on
  // the source pane's text, and the loading of a row's case.
  const pelmora::AssignmentView* AssignmentShown() const { return session_.CurrentAssignment(); }
  void CheckAssignment();
  void LoadAssignmentRow(std::size_t row);
  // Selects the source line, on view, with the focus in the pane.
  void SelectSourceLine(std::size_t line);

  // The status line text.
  QString StatusText() const;
  void SetStatusText(const QString& text);

  pelmora::gui::SourcePane* SourcePane() const;
  bool SlowRunning() const { return session_.SlowRunning(); }
  // The slow run's pace; 250 ms, about four instructions a second.
  void SetSlowRunInterval(int milliseconds);
  int SlowRunInterval() const;
  const pelmora::CommandHistory& History() const { return session_.History(); }
  // The labels of the last assembly, for the words the views decode.
  const pelmora::LabelTable& Labels() const { return session_.Labels(); }
  // The marks beside the memory view, as UpdateMarks draws them.
  pelmora::WordMarks WordMarksNow() const;
  // The tooltip of a control at a point in it (a memory row's under the
  // point); empty for a control without one.
  QString ToolTipAt(const QWidget* control, QPoint point) const;

  // Recovery (file_menu.cpp). Writes the changed source pane to this
  // window's recovery file; nothing when it is unchanged. The error
  // message, or nothing when it was written.
  std::optional<QString> WriteRecovery();
  // At the start: offers the text of a recovery file left by a window that
  // ended without saving, and removes that file either way.
  void OfferRecovery();
  // This window's recovery file.
  QString RecoveryPath() const;

 protected:
  // Every way of closing the window asks first when the source pane holds
  // unsaved changes.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Menu hovers send status tips; they must not replace the status line.
  bool event(QEvent* event) override;

  void BuildControls(QWidget* client);
  void BuildMenus();
  void BuildStatusBar();
  void SetTabOrder();
  void ConnectHandlers();
  // Draws what a command of the session returned.
  void ShowView(const pelmora::SessionView& view);
  // As ShowView, and after an assembly that failed, the cursor at the start
  // of the line the message names, on view.
  void ShowAssembly(const pelmora::SessionView& view);
  void NameControlsForScreenReaders();

  // The source pane's whole text as its file holds it.
  std::u16string SourcePaneText() const;
  // True when the pane's text may be replaced: it is unchanged, or the user
  // saved it or chose to discard it.
  bool MayDiscardSource();
  // The save command; false when it was cancelled or failed.
  bool SaveSource();
  // True when the chosen file may be written: it is new, it is the file last
  // opened or saved, or the user chose to replace it.
  bool MayReplace(const QString& path);
  // The file a save onto the chosen name writes, after the questions: for a
  // link, the file it leads to, which the user is asked to replace once;
  // nothing when the user declined, or for a link the save does not follow,
  // after the error display has said why.
  std::optional<std::filesystem::path> ChooseSaveFile(const QString& path);
  // The file questions and the recovery timer (file_menu.cpp).
  void BuildFileCommands();
  void RemoveRecovery();
  // The file last opened or saved, empty after 新規 and at the start.
  QString FilePath() const;

  // The run menu's state and its hooks into the commands (run_menu.cpp).
  void BuildAssignmentMenu();
  void BuildRunMenu();
  // Before the members go: no slow run, and no signal of a control that
  // is still to be destroyed reaches them.
  void TearDownRunMenu();
  // The fields' and the status line's texts, as the session's commands read them.
  pelmora::CommandTexts CurrentTexts() const;
  void StopSlowRun();
  void UpdateMarks();
  void UpdateRunMenu();
  // The cycle view (cycle_menu.cpp): built with the run menu, and told
  // after every command, once, however many instructions it ran.
  void BuildCycleMenu();
  void NotifyCycleView();
  // The tooltips of the registers and the memory rows, and the same values
  // in their accessible descriptions (main_window_aids.cpp).
  void BuildToolTips();
  void UpdateDescriptions();

  // The machine, step back, the marks, the runs and the pane's file state.
  pelmora::Session session_;
  QTimer* recoveryTimer_ = nullptr;
  QString confirmedLink_;         // the link the user chose to save through, for this text
  QLabel* statusLine_ = nullptr;  // the one text of StatusBar1
  std::u16string sourceText_;     // the source pane's text as the assembler reads it
  QTimer* slowRunTimer_ = nullptr;
  QAction* stopSlowRun_ = nullptr;  // Escape, while a slow run goes on
};
