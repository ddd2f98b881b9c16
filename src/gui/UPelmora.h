// The main window: the machine's registers and memory view, the source pane,
// and every command of the program as one of its handlers.
#pragma once

#include <QMainWindow>
#include <string>

#include "core/files/source_file.h"
#include "core/files/unsaved_changes.h"
#include "core/machine/machine.h"
#include "core/machine/run_cycle.h"

class QAction;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QStatusBar;
namespace pelmora::gui {
class FileDialog;
class SaveQuestion;
}  // namespace pelmora::gui
class TForm2;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The machine is plain data of the window; tests and tools read it.
  pelmora::MachineState& Machine() { return machine_; }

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
  QAction* N1 = nullptr;     // version information
  QAction* Open1 = nullptr;  // open
  QAction* Save1 = nullptr;  // save
  QAction* N2 = nullptr;     // exit
  QAction* N3 = nullptr;     // separator
  QAction* N4 = nullptr;     // new
  QAction* N5 = nullptr;     // separator
  pelmora::gui::FileDialog* OpenDialog1 = nullptr;
  pelmora::gui::FileDialog* SaveDialog1 = nullptr;
  TForm2* Form2 = nullptr;  // the version dialog, created once
  // Asked before a changed source pane would be discarded.
  pelmora::gui::SaveQuestion* SaveQuestion1 = nullptr;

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

 public:
  void FillMemoryView();
  void RefreshMemoryRow(pelmora::Cell address);

  // The status line text.
  QString StatusText() const;
  void SetStatusText(const QString& text);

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
  void ShowRegisters();
  void ShowCycle(const pelmora::CycleReport& report);
  QString FormatMemoryRow(pelmora::Cell address) const;
  void NameControlsForScreenReaders();

  // The source pane's whole text as its file holds it.
  std::u16string SourcePaneText() const;
  // True when the pane's text may be replaced: it is unchanged, or the user
  // saved it or chose to discard it.
  bool MayDiscardSource();
  // The save command; false when it was cancelled or failed.
  bool SaveSource();

  pelmora::MachineState machine_;
  // What the source pane held when last opened, saved, emptied or started.
  pelmora::SourceBaseline baseline_;
  // How the pane's text was read, which decides how it is saved.
  pelmora::SourceEncoding readAs_ = pelmora::SourceEncoding::CodePage932;
  QLabel* statusLine_ = nullptr;  // the one text of StatusBar1
};
