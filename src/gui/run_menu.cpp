// The run menu: the three button commands with their keys, step back, run to
// the cursor's line and the slow run; and the marks that show the student
// where the program is. The rules live in the core; this draws them and
// keeps the slow run's timer.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <functional>

#include "core/session/view_constants.h"
#include "gui/UPelmora.h"
#include "gui/control_captions.h"
#include "gui/cycle_view.h"
#include "gui/helper_windows.h"
#include "gui/instruction_list.h"
#include "gui/pane_text.h"
#include "gui/source_pane.h"

namespace {

// A key that changes the text of a field or pane.
bool EditsText(const QKeyEvent& key) {
  if (!key.text().isEmpty() && key.text().front().isPrint()) return true;
  switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    default:
      break;
  }
  return key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut) ||
         key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
         key.matches(QKeySequence::DeleteStartOfWord) || key.matches(QKeySequence::DeleteEndOfWord);
}

// Stops the slow run before typing reaches a field or the source pane, and
// when the window is closed.
class SlowRunGuard : public QObject {
 public:
  SlowRunGuard(QObject* parent, std::function<void()> stop)
      : QObject(parent), stop_(std::move(stop)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (EditsText(*static_cast<QKeyEvent*>(event))) stop_();
        break;
      case QEvent::InputMethod: {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        if (!input->commitString().isEmpty() || !input->preeditString().isEmpty()) stop_();
        break;
      }
      case QEvent::Hide:
        // Closing hides the window; minimising it is spontaneous and goes on.
        if (watched == parent() && !event->spontaneous()) stop_();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  std::function<void()> stop_;
};

std::optional<int> LineOf(std::optional<std::size_t> line) {
  if (!line) return std::nullopt;
  return static_cast<int>(*line);
}

// A modal dialog (open, save, the version, the instruction list, a question)
// pauses the slow run until it closes.
bool ModalDialogOpen() {
  return QApplication::activeModalWidget() != nullptr || QGuiApplication::modalWindow() != nullptr;
}

}  // namespace

void TForm1::BuildRunMenu() {
  using pelmora::gui::Caption;
  Run1 = new QMenu(Caption("Form1", "Run1"), menuBar());
  Run1->setObjectName(QStringLiteral("Run1"));
  menuBar()->insertMenu(Help1->menuAction(), Run1);
  const auto addItem = [this](const char* name) {
    QAction* action = Run1->addAction(Caption("Form1", name));
    action->setObjectName(QLatin1String(name));
    action->setShortcut(pelmora::gui::WindowShortcut("Form1", name));
    return action;
  };
  Assemble1 = addItem("Assemble1");
  Start1 = addItem("Start1");
  Step1 = addItem("Step1");
  StepBack1 = addItem("StepBack1");
  RunToCursor1 = addItem("RunToCursor1");
  SlowRun1 = addItem("SlowRun1");
  SlowRun1->setCheckable(true);

  Instructions1 = new QAction(Caption("Form1", "Instructions1"), Help1);
  Instructions1->setObjectName(QStringLiteral("Instructions1"));
  Help1->insertAction(N1, Instructions1);
  FormInstructions = new pelmora::gui::TInstructionList(this);
  FormInstructions->hide();

  stopSlowRun_ = new QAction(this);
  stopSlowRun_->setObjectName(QStringLiteral("StopSlowRun"));
  stopSlowRun_->setShortcut(Qt::Key_Escape);
  stopSlowRun_->setEnabled(false);
  addAction(stopSlowRun_);
  slowRunTimer_ = new QTimer(this);
  slowRunTimer_->setInterval(pelmora::kSlowRunMilliseconds);

  connect(Assemble1, &QAction::triggered, this, &TForm1::Button4Click);
  connect(Start1, &QAction::triggered, this, &TForm1::Button1Click);
  connect(Step1, &QAction::triggered, this, &TForm1::Button2Click);
  connect(StepBack1, &QAction::triggered, this, &TForm1::StepBack1Click);
  connect(RunToCursor1, &QAction::triggered, this, &TForm1::RunToCursor1Click);
  connect(SlowRun1, &QAction::triggered, this, &TForm1::SlowRun1Click);
  connect(Instructions1, &QAction::triggered, this, &TForm1::Instructions1Click);
  connect(stopSlowRun_, &QAction::triggered, this, &TForm1::StopSlowRun);
  connect(slowRunTimer_, &QTimer::timeout, this, &TForm1::SlowRunTick);

  // Typing stops a slow run first; edits the key filter cannot see (a paste
  // from the context menu, a drop) stop it before the next tick.
  auto* guard = new SlowRunGuard(this, [this] { StopSlowRun(); });
  guard->setObjectName(QStringLiteral("SlowRunGuard"));
  installEventFilter(guard);
  for (QWidget* editor : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Memo2}) {
    editor->installEventFilter(guard);
  }
  connect(Edit1, &QLineEdit::textEdited, this, &TForm1::StopSlowRun);
  connect(Edit2, &QLineEdit::textEdited, this, &TForm1::StopSlowRun);
  connect(Edit3, &QLineEdit::textEdited, this, &TForm1::StopSlowRun);
  connect(Memo2, &QPlainTextEdit::textChanged, this, [this] {
    StopSlowRun();
    sourceText_ = pelmora::gui::FileTextOfPane(*Memo2);
    UpdateMarks();
  });
  sourceText_ = pelmora::gui::FileTextOfPane(*Memo2);

  // The marks follow the program counter field and every redraw of the
  // memory view (a fill after a scroll or an assembly, a refreshed row).
  connect(Edit2, &QLineEdit::textChanged, this, &TForm1::UpdateMarks);
  connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm1::UpdateMarks);
  connect(Memo2, &QPlainTextEdit::cursorPositionChanged, this, &TForm1::UpdateRunMenu);
  UpdateRunMenu();
  BuildCycleMenu();
  BuildToolTips();
}

void TForm1::TearDownRunMenu() {
  StopSlowRun();
  delete findChild<QObject*>(QStringLiteral("SlowRunGuard"), Qt::FindDirectChildrenOnly);
  for (QObject* sender : std::initializer_list<QObject*>{Edit1, Edit2, Edit3, Memo1, Memo2}) {
    disconnect(sender, nullptr, this, nullptr);
  }
}

pelmora::gui::SourcePane* TForm1::SourcePane() const {
  return static_cast<pelmora::gui::SourcePane*>(Memo2);
}

void TForm1::SetSlowRunInterval(int milliseconds) { slowRunTimer_->setInterval(milliseconds); }

int TForm1::SlowRunInterval() const { return slowRunTimer_->interval(); }

pelmora::CommandTexts TForm1::CurrentTexts() const {
  return {Edit1->text().toStdU16String(), Edit2->text().toStdU16String(),
          Edit3->text().toStdU16String(), StatusText().toStdU16String()};
}

// The next instruction's word first, then the word it uses, then the words
// the last command stored; each on its row when it is on view.
void TForm1::UpdateMarks() {
  const pelmora::ShownMarks marks =
      session_.FollowMarks(Edit2->text().toStdU16String(), sourceText_);
  const auto mark = [&](std::optional<int> row,
                        const QColor& colour) -> QList<QTextEdit::ExtraSelection> {
    if (!row || *row >= Memo1->document()->blockCount()) return {};
    return pelmora::gui::LineMark(*Memo1, *row, colour);
  };
  const QPalette& palette = Memo1->palette();
  QList<QTextEdit::ExtraSelection> memory =
      mark(marks.NextRow, pelmora::gui::NextInstructionColor(palette));
  memory += mark(marks.OperandRow, pelmora::gui::OperandWordColor(palette));
  for (const int row : marks.StoredRows) {
    memory += mark(row, pelmora::gui::StoredWordColor(palette));
  }
  Memo1->setExtraSelections(memory);

  SourcePane()->SetOperandMark(LineOf(marks.OperandLine));
  SourcePane()->SetMarks(LineOf(marks.NextLine), LineOf(marks.ErrorLine));
  Memo2->setAccessibleDescription(pelmora::gui::ToQString(marks.SourceDescription));
  if (marks.LineToFollow) SourcePane()->KeepLineVisible(static_cast<int>(*marks.LineToFollow));
  UpdateDescriptions();
}

// The menu's items and the slow run's timer follow the session.
void TForm1::UpdateRunMenu() {
  StepBack1->setEnabled(session_.CanStepBack());
  RunToCursor1->setEnabled(
      pelmora::CanRunToLine(static_cast<std::size_t>(Memo2->textCursor().blockNumber())));
  const bool running = SlowRunning();
  SlowRun1->setChecked(running);
  stopSlowRun_->setEnabled(running);
  if (running && !slowRunTimer_->isActive()) slowRunTimer_->start();
  if (!running) slowRunTimer_->stop();
}

void TForm1::StepBack1Click() { ShowView(session_.StepBack(CurrentTexts())); }

void TForm1::RunToCursor1Click() {
  const int line = Memo2->textCursor().blockNumber();
  ShowView(session_.RunToLine(CurrentTexts(), static_cast<std::size_t>(line)));
}

void TForm1::SlowRun1Click() { ShowView(session_.SlowRun(CurrentTexts())); }

void TForm1::SlowRunTick() {
  if (!SlowRunning() || ModalDialogOpen()) return;
  ShowView(session_.SlowRunTick(CurrentTexts()));
  // The next instruction's phases fill the time until the next tick.
  if (SlowRunning() && CycleView1->isVisible()) CycleView1->PlayPhases(slowRunTimer_->interval());
}

void TForm1::StopSlowRun() {
  if (!SlowRunning()) return;
  ShowView(session_.StopSlowRun(CurrentTexts()));
}

void TForm1::Instructions1Click() { pelmora::gui::ShowHelper(*this, FormInstructions); }
