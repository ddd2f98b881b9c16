// The run menu and the marks: which memory row and source line are marked
// after each command, step back after each kind of command, run to the
// cursor's line, and the slow run with every way to stop it.
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "gui/UVersion.h"
#include "gui/instruction_list.h"
#include "gui/source_pane.h"
#include "main_window_driver.h"
#include "pixel_contrast.h"

using namespace pelmora::gui_test;
using pelmora::Cell;

namespace {

// Counts N from 2 down to -1: the loop body is lines 1 to 4, the stop line 5.
const QStringList kCountdown = {
    QStringLiteral("    load N"),  QStringLiteral("L   subtract One"),
    QStringLiteral("    store N"), QStringLiteral("    jump minus E"),
    QStringLiteral("    jump L"),  QStringLiteral("E   stop"),
    QStringLiteral("N   2"),       QStringLiteral("One 1"),
};

// The memory view row that carries the next instruction's mark, or -1.
int MarkedRow(const TForm1& form) {
  const QColor next = pelmora::gui::NextInstructionColor(form.Memo1->palette());
  for (const QTextEdit::ExtraSelection& mark : form.Memo1->extraSelections()) {
    if (mark.format.background().color() == next) return mark.cursor.blockNumber();
  }
  return -1;
}

int MarkedLine(const TForm1& form) { return form.SourcePane()->NextLineMark().value_or(-1); }
int ErrorLine(const TForm1& form) { return form.SourcePane()->ErrorLineMark().value_or(-1); }

// Everything step back must restore.
struct WindowState {
  std::array<Cell, pelmora::kCellCount> cells;
  QString accumulator, programCounter, patch, status;
  QStringList rows;
  bool operator==(const WindowState&) const = default;
};

WindowState StateOf(const TForm1& form) {
  WindowState state{form.Machine().Cells, form.Edit1->text(), form.Edit2->text(),
                    form.Edit3->text(),   form.StatusText(),  {}};
  for (int k = 0; k < 16; ++k) state.rows.append(ViewRow(form, k));
  return state;
}

void PlaceCursorOnLine(QPlainTextEdit* pane, int line) {
  pane->setTextCursor(QTextCursor(pane->document()->findBlockByNumber(line)));
}

enum class Command { Step, Start, RunToCursor, SlowRun, Patch, InvalidStep, StartOnNoInstruction };

}  // namespace

Q_DECLARE_METATYPE(Command)

class RunMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    form = ShowWindow();
    QVERIFY(form);
  }
  void cleanup() { form.reset(); }

  void marksFollowEachCommand();
  void errorLineIsMarkedAndShown();
  void gutterShowsEachLinesAddress();
  void gutterNumbersAreReadable_data();
  void gutterNumbersAreReadable();
  void wrappedLineIsMarkedOnEveryRow_data();
  void wrappedLineIsMarkedOnEveryRow();
  void longWordBreaksRowsAnywhere();
  void stepBackRestoresEverything_data();
  void stepBackRestoresEverything();
  void stepBackGoesBackCommandByCommand();
  void runToCursorInAndOutOfALoop();
  void runToCursorNeedsALineInMemory();
  void slowRunStepsToTheStopOnItsTimer();
  void slowRunStops_data();
  void slowRunStops();
  void slowRunPausesForAModalDialog();
  void slowRunGoesOnAfterSaveAndStopsAtOpen();
  void slowRunEndsWhenTheWindowCloses_data();
  void slowRunEndsWhenTheWindowCloses();
  void instructionListShowsTheInstructions();

 private:
  void Assemble(const QStringList& lines) {
    TypeLines(form->Memo2, lines);
    Click(form->Button4);
    QCOMPARE(form->StatusText(), QString());
  }
  void Prepare(Command command);
  void Do(Command command);

  std::unique_ptr<TForm1> form;
};

void RunMenuTest::marksFollowEachCommand() {
  // At start the program counter field shows 0: the first row is marked,
  // but no line until an assembly.
  QCOMPARE(MarkedRow(*form), 0);
  QCOMPARE(MarkedLine(*form), -1);

  Click(form->Button4);
  QCOMPARE(MarkedRow(*form), 0);
  QCOMPARE(MarkedLine(*form), 0);

  const int afterSteps[] = {1, 2, 5};
  for (const int next : afterSteps) {
    Click(form->Button2);
    QCOMPARE(MarkedRow(*form), next);
    QCOMPARE(MarkedLine(*form), next);
  }
  Click(form->Button1);  // to the stop at 4
  QCOMPARE(MarkedRow(*form), 4);
  QCOMPARE(MarkedLine(*form), 4);

  // A typed program counter; a text that is no address marks nothing.
  TypeInto(form->Edit2, QStringLiteral("111"));
  QCOMPARE(MarkedRow(*form), 7);
  QCOMPARE(MarkedLine(*form), 7);
  TypeInto(form->Edit2, QStringLiteral("11x"));
  QCOMPARE(MarkedRow(*form), -1);
  QCOMPARE(MarkedLine(*form), -1);
  TypeInto(form->Edit2, QStringLiteral("1100"));  // word 12, behind the last line
  QCOMPARE(MarkedRow(*form), 12);
  QCOMPARE(MarkedLine(*form), -1);
  TypeInto(form->Edit2, QStringLiteral("10000000000000"));  // 8192, not in memory
  QCOMPARE(MarkedRow(*form), -1);
  TypeInto(form->Edit2, QStringLiteral("11"));

  // A patch redraws a row; the mark stays on the next instruction.
  TypeInto(form->Edit3, QStringLiteral("0003:0000000000000001"));
  Click(form->Button6);
  QCOMPARE(MarkedRow(*form), 3);
  QCOMPARE(MarkedLine(*form), 3);

  // A scroll moves the row; off the view there is none.
  form->ScrollBar1->setValue(2);
  QCOMPARE(MarkedRow(*form), 1);
  form->ScrollBar1->setValue(4);
  QCOMPARE(MarkedRow(*form), -1);
  form->ScrollBar1->setValue(0);
  QCOMPARE(MarkedRow(*form), 3);

  // An edit takes the source mark away; the memory mark stays. Undoing the
  // edit brings the assembled text, and its mark, back.
  form->Memo2->moveCursor(QTextCursor::End);
  TypeText(form->Memo2, QStringLiteral("D 1"));
  QCOMPARE(MarkedLine(*form), -1);
  QCOMPARE(MarkedRow(*form), 3);
  for (int k = 0; k < 3; ++k) QTest::keyClick(form->Memo2, Qt::Key_Backspace);
  QCOMPARE(MarkedLine(*form), 3);

  // The marks are backgrounds: the rows' text is as the view writes it.
  QCOMPARE(ViewRow(*form, 3), Row(3, 1));
  QCOMPARE(form->Memo1->document()->blockCount(), 16);
}

void RunMenuTest::errorLineIsMarkedAndShown() {
  // Many lines, so that the error line lies below the pane's first view.
  QStringList lines;
  for (int k = 0; k < 40; ++k) lines.append(QStringLiteral("    stop"));
  lines.append(QStringLiteral("    load Nowhere"));
  lines.append(QStringLiteral("    stop"));
  TypeLines(form->Memo2, lines);
  form->Memo2->moveCursor(QTextCursor::Start);
  Click(form->Button4);
  QCOMPARE(form->StatusText(), QStringLiteral("Nowhereはありません : 40"));
  QCOMPARE(ErrorLine(*form), 40);
  QCOMPARE(MarkedLine(*form), -1);
  QCOMPARE(MarkedRow(*form), 0);
  const QTextCursor cursor = form->Memo2->textCursor();
  QCOMPARE(cursor.blockNumber(), 40);
  QCOMPARE(cursor.positionInBlock(), 0);
  QVERIFY(form->Memo2->viewport()->rect().contains(form->Memo2->cursorRect()));

  // The next edit takes the mark away, and so does the next assembly.
  TypeText(form->Memo2, QStringLiteral(" "));
  QCOMPARE(ErrorLine(*form), -1);
  QTest::keyClick(form->Memo2, Qt::Key_Backspace);
  QCOMPARE(ErrorLine(*form), 40);
  form->Memo2->setPlainText(lines.mid(0, 40).join(QLatin1Char('\n')));
  Click(form->Button4);
  QCOMPARE(ErrorLine(*form), -1);
  QCOMPARE(MarkedLine(*form), 0);
}

void RunMenuTest::gutterShowsEachLinesAddress() {
  using pelmora::gui::SourcePane;
  QCOMPARE(SourcePane::GutterText(0), QStringLiteral("0000"));
  QCOMPARE(SourcePane::GutterText(8191), QStringLiteral("8191"));
  QCOMPARE(SourcePane::GutterText(12345), QStringLiteral("12345"));

  // Twelve lines: the empty block behind the last line break is no line.
  SourcePane* pane = form->SourcePane();
  QCOMPARE(pane->LineCount(), 12);
  QCOMPARE(pane->objectName(), QStringLiteral("Memo2"));
  QCOMPARE(pane->geometry(), QRect(440, 24, 241, 337));
  // Only the text area narrows, by the gutter's width.
  QVERIFY(pane->Gutter()->isVisible());
  QCOMPARE(pane->Gutter()->width(), pane->GutterWidth());
  QCOMPARE(pane->viewport()->geometry().left(), pane->Gutter()->geometry().right() + 1);

  // A line that wraps is one line with one number.
  TypeLines(form->Memo2, {QStringLiteral("A   1 and a long tail that wraps in the pane"),
                          QStringLiteral("    stop")});
  QCOMPARE(pane->LineCount(), 2);
  QVERIFY(pane->document()->firstBlock().layout()->lineCount() > 1);
  TypeText(form->Memo2, QStringLiteral("x"));
  QCOMPARE(pane->LineCount(), 3);
}

// The numbers as the gutter draws them, at least 4.5:1 on its ground, in
// the window's palette and in a dark one.
void RunMenuTest::gutterNumbersAreReadable_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

void RunMenuTest::gutterNumbersAreReadable() {
  QFETCH(bool, dark);
  pelmora::gui::SourcePane* pane = form->SourcePane();
  if (dark) {
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    palette.setColor(QPalette::Text, QColor(220, 220, 220));
    palette.setColor(QPalette::PlaceholderText, QColor(220, 220, 220, 128));
    pane->setPalette(palette);
  }
  QApplication::processEvents();
  // No line is marked before an assembly: every number is an unmarked one.
  QCOMPARE(MarkedLine(*form), -1);
  // The pane drawn whole, as the numbers follow its text, cut to the gutter.
  const QImage gutter = pane->grab().toImage().copy(pane->Gutter()->geometry());
  const QRgb ground = gutter.pixel(1, gutter.height() - 2);  // below the twelve lines
  QCOMPARE(QColor(ground), pane->palette().color(QPalette::AlternateBase));
  double ink = 1;
  for (int y = 0; y < gutter.height(); ++y) {
    for (int x = 0; x < gutter.width(); ++x)
      ink = std::max(ink, Contrast(gutter.pixel(x, y), ground));
  }
  QVERIFY2(ink >= 4.5, qPrintable(QString::number(ink)));
}

// The error mark on a line that wraps covers each of its rows on view to
// the pane's right edge, and the line below stays unmarked.
void RunMenuTest::wrappedLineIsMarkedOnEveryRow_data() {
  QTest::addColumn<QString>("operand");
  QTest::addColumn<int>("wrapMode");
  QTest::newRow("words, wrapped at word boundaries")
      << QStringLiteral("Nowhere and a tail of words that wraps onto several rows of the pane")
      << int(QTextOption::WrapAtWordBoundaryOrAnywhere);
  QTest::newRow("one word of 600 characters, wrapped anywhere")
      << QString(600, QLatin1Char('W')) << int(QTextOption::WrapAnywhere);
}

void RunMenuTest::wrappedLineIsMarkedOnEveryRow() {
  QFETCH(QString, operand);
  QFETCH(int, wrapMode);
  pelmora::gui::SourcePane* pane = form->SourcePane();
  pane->setPlainText(QStringLiteral("    load ") + operand + QStringLiteral("\n    stop\n"));
  Click(form->Button4);
  QCOMPARE(ErrorLine(*form), 0);
  QCOMPARE(int(pane->wordWrapMode()), wrapMode);
  QApplication::processEvents();

  const QImage shown = pane->viewport()->grab().toImage();
  const QRgb mark = pelmora::gui::ErrorLineColor(pane->palette()).rgb();
  // The text area's last column, right of the text, above its glyphs.
  const int right = shown.width() - 1 - int(pane->document()->documentMargin());
  const QTextBlock block = pane->document()->firstBlock();
  const QTextLayout* layout = block.layout();
  QVERIFY(layout->lineCount() > 2);
  int rowsOnView = 0;
  for (int row = 0; row < layout->lineCount(); ++row) {
    QTextCursor at(block);
    at.setPosition(block.position() + layout->lineAt(row).textStart());
    const int y = pane->cursorRect(at).top() + 1;
    if (y >= shown.height()) break;
    QCOMPARE(shown.pixel(right, y), mark);
    ++rowsOnView;
  }
  QVERIFY(rowsOnView > 2);
  const QRect below = pane->cursorRect(QTextCursor(block.next()));
  if (below.bottom() < shown.height()) QVERIFY(shown.pixel(right, below.center().y()) != mark);
}

// A word too long to wrap at its boundaries makes the pane break rows
// anywhere while the text holds it, and only then.
void RunMenuTest::longWordBreaksRowsAnywhere() {
  using pelmora::gui::SourcePane;
  QPlainTextEdit* pane = form->Memo2;
  const QString longest(SourcePane::kLongestWordWrapped, QLatin1Char('x'));
  const struct {
    const char* name;
    QString text;
    QTextOption::WrapMode mode;
  } cases[] = {
      {"the sample", pane->toPlainText(), QTextOption::WrapAtWordBoundaryOrAnywhere},
      {"a word at the limit", QStringLiteral("A ") + longest,
       QTextOption::WrapAtWordBoundaryOrAnywhere},
      {"a word past the limit", QStringLiteral("A ") + longest + QLatin1Char('x'),
       QTextOption::WrapAnywhere},
      {"long words in a long line", (longest + QLatin1Char(' ')).repeated(4),
       QTextOption::WrapAtWordBoundaryOrAnywhere},
      {"a long word of Japanese text", QString(600, QChar(0x3042)), QTextOption::WrapAnywhere},
      {"the long word on a later line", QStringLiteral("    stop\n") + longest + longest,
       QTextOption::WrapAnywhere},
      {"the sample again", pane->toPlainText(), QTextOption::WrapAtWordBoundaryOrAnywhere},
  };
  for (const auto& c : cases) {
    pane->setPlainText(c.text);
    QApplication::processEvents();  // word boundaries come back after the change
    QVERIFY2(pane->wordWrapMode() == c.mode, c.name);
  }
  // Typing the word long and deleting a character of it.
  pane->setPlainText(longest);
  pane->moveCursor(QTextCursor::End);
  TypeText(pane, QStringLiteral("x"));
  QCOMPARE(pane->wordWrapMode(), QTextOption::WrapAnywhere);
  QTest::keyClick(pane, Qt::Key_Backspace);
  QApplication::processEvents();
  QCOMPARE(pane->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// What the user types before the command: part of the state it starts from.
void RunMenuTest::Prepare(Command command) {
  switch (command) {
    case Command::RunToCursor:
      PlaceCursorOnLine(form->Memo2, 3);
      break;
    case Command::Patch:
      TypeInto(form->Edit3, QStringLiteral("0001:0000000000000111"));
      break;
    case Command::InvalidStep:
      TypeInto(form->Edit2, QStringLiteral("x"));
      break;
    case Command::StartOnNoInstruction:
      TypeInto(form->Edit2, QStringLiteral("1100"));
      break;
    default:
      break;
  }
}

void RunMenuTest::Do(Command command) {
  switch (command) {
    case Command::Step:
    case Command::InvalidStep:
      form->Step1->trigger();
      break;
    case Command::Start:
    case Command::StartOnNoInstruction:
      form->Start1->trigger();
      break;
    case Command::RunToCursor:
      form->RunToCursor1->trigger();
      break;
    case Command::SlowRun:
      form->SlowRun1->trigger();
      for (int k = 0; k < 3; ++k) form->SlowRunTick();
      form->SlowRun1->trigger();
      break;
    case Command::Patch:
      Click(form->Button6);
      break;
  }
}

void RunMenuTest::stepBackRestoresEverything_data() {
  QTest::addColumn<Command>("command");
  QTest::newRow("step") << Command::Step;
  QTest::newRow("start") << Command::Start;
  QTest::newRow("run to the cursor's line") << Command::RunToCursor;
  QTest::newRow("slow run") << Command::SlowRun;
  QTest::newRow("memory patch") << Command::Patch;
  QTest::newRow("step on a field that does not parse") << Command::InvalidStep;
  QTest::newRow("start on a code-0 word") << Command::StartOnNoInstruction;
}

void RunMenuTest::stepBackRestoresEverything() {
  QFETCH(Command, command);
  Click(form->Button4);
  QVERIFY(!form->StepBack1->isEnabled());
  // A state with a message and a typed patch, one step into the program.
  Click(form->Button2);
  form->SetStatusText(QStringLiteral("前のメッセージ"));
  TypeInto(form->Edit3, QStringLiteral("0005:1"));
  Prepare(command);
  const WindowState before = StateOf(*form);
  const int markedRow = MarkedRow(*form);
  const int entries = static_cast<int>(form->History().Size());

  Do(command);
  QVERIFY(StateOf(*form) != before);
  QCOMPARE(static_cast<int>(form->History().Size()), entries + 1);
  QVERIFY(form->StepBack1->isEnabled());
  form->StepBack1->trigger();
  QCOMPARE(StateOf(*form), before);
  QCOMPARE(MarkedRow(*form), markedRow);
}

void RunMenuTest::stepBackGoesBackCommandByCommand() {
  // By the keys: F7 assembles, F8 steps, F9 starts, Shift+F8 steps back.
  QApplication::setActiveWindow(form.get());
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  form->Memo1->setFocus();
  form->Memo1->document()->setPlainText(QString());  // shows the assembly refills it
  QTest::keyClick(form->Memo1, Qt::Key_F7);
  QCOMPARE(ViewRow(*form, 0), Row(0, 0x2000 + 8));
  std::vector<WindowState> states = {StateOf(*form)};
  for (int k = 0; k < 4; ++k) {
    QTest::keyClick(form->Memo1, Qt::Key_F8);
    states.push_back(StateOf(*form));
  }
  QTest::keyClick(form->Memo1, Qt::Key_F9);
  QCOMPARE(form->Edit2->text(), Word(4));
  while (!states.empty()) {
    QVERIFY(form->StepBack1->isEnabled());
    QTest::keyClick(form->Memo1, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(StateOf(*form), states.back());
    states.pop_back();
  }
  QVERIFY(!form->StepBack1->isEnabled());

  // A step on the stop changes nothing and is no entry; assembly clears all.
  Click(form->Button1);
  const std::size_t entries = form->History().Size();
  Click(form->Button2);
  QCOMPARE(form->History().Size(), entries);
  Click(form->Button4);
  QVERIFY(!form->StepBack1->isEnabled());
}

void RunMenuTest::runToCursorInAndOutOfALoop() {
  Assemble(kCountdown);
  // In the loop: each press goes once round and stops before line 1.
  PlaceCursorOnLine(form->Memo2, 1);
  const Cell counts[] = {2, 1, 0};
  for (const Cell count : counts) {
    form->RunToCursor1->trigger();
    QCOMPARE(form->StatusText(), QStringLiteral("カーソル行で停止しました : 1"));
    QCOMPARE(form->Edit2->text(), Word(1));
    QCOMPARE(form->Edit1->text(), Word(count));
    QCOMPARE(MarkedLine(*form), 1);
  }
  // The last round leaves the loop and ends at the stop, as start would;
  // its own break message, which no longer holds, goes.
  form->RunToCursor1->trigger();
  QCOMPARE(form->Edit2->text(), Word(5));
  QCOMPARE(ViewRow(*form, 6), Row(6, -1));
  QCOMPARE(form->StatusText(), QString());
  // Another command's message stays through a run to a line that stops.
  form->Edit2->setText(Word(3));  // jump minus, to the stop
  form->SetStatusText(QStringLiteral("前のメッセージ"));
  form->RunToCursor1->trigger();
  QCOMPARE(form->Edit2->text(), Word(5));
  QCOMPARE(form->StatusText(), QStringLiteral("前のメッセージ"));

  // Out of the loop: the line behind it, after edits too.
  Click(form->Button4);
  form->Memo2->moveCursor(QTextCursor::End);
  TypeText(form->Memo2, QStringLiteral("X 0"));
  PlaceCursorOnLine(form->Memo2, 5);
  form->RunToCursor1->trigger();
  QCOMPARE(form->StatusText(), QStringLiteral("カーソル行で停止しました : 5"));
  QCOMPARE(form->Edit2->text(), Word(5));
  QCOMPARE(form->Machine().Memory()[6], -1);
  QCOMPARE(MarkedRow(*form), 5);
  QCOMPARE(MarkedLine(*form), -1);  // the source was edited

  // A line never reached: the run ends as start does, at the stop.
  Click(form->Button4);
  PlaceCursorOnLine(form->Memo2, 7);
  form->RunToCursor1->trigger();
  QCOMPARE(form->StatusText(), QString());
  QCOMPARE(form->Edit2->text(), Word(5));
}

void RunMenuTest::runToCursorNeedsALineInMemory() {
  QStringList lines;
  for (int k = 0; k < 8193; ++k) lines.append(QStringLiteral("    stop"));
  form->Memo2->setPlainText(lines.join(QLatin1Char('\n')));
  PlaceCursorOnLine(form->Memo2, 8191);
  QVERIFY(form->RunToCursor1->isEnabled());
  PlaceCursorOnLine(form->Memo2, 8192);
  QVERIFY(!form->RunToCursor1->isEnabled());
}

void RunMenuTest::slowRunStepsToTheStopOnItsTimer() {
  QCOMPARE(form->SlowRunInterval(), 250);
  Click(form->Button4);
  form->SetSlowRunInterval(1);
  form->SlowRun1->trigger();
  QVERIFY(form->SlowRunning());
  QVERIFY(form->SlowRun1->isChecked());
  // The marks move through the program, one instruction at each tick.
  QList<int> visited;
  QObject::connect(form->Edit2, &QLineEdit::textChanged, form.get(),
                   [&] { visited.append(MarkedLine(*form)); });
  QTRY_VERIFY(!form->SlowRunning());
  QCOMPARE(visited, (QList<int>{1, 2, 5, 6, 7, 3, 4}));
  QVERIFY(!form->SlowRun1->isChecked());
  QCOMPARE(form->Edit1->text(), Word(8));
  QCOMPARE(ViewRow(*form, 10), Row(10, 8));
  QCOMPARE(form->StatusText(), QString());
  // The whole run is one entry to step back over.
  form->StepBack1->trigger();
  QCOMPARE(form->Edit2->text(), Word(0));
  QVERIFY(!form->StepBack1->isEnabled());
}

void RunMenuTest::slowRunStops_data() {
  QTest::addColumn<QString>("means");
  QTest::addColumn<QString>("programCounter");  // the field afterwards
  QTest::addColumn<QString>("status");
  const QString stepped = Word(5);  // two ticks: 0, 1, 2 and on to 5
  QTest::newRow("the menu item") << "menu" << stepped << QString();
  QTest::newRow("Escape") << "escape" << stepped << QString();
  QTest::newRow("start button, which then runs") << "Button1" << Word(4) << QString();
  QTest::newRow("step button, which then steps") << "Button2" << Word(6) << QString();
  QTest::newRow("assemble button") << "Button4" << Word(0) << QString();
  QTest::newRow("memory patch button") << "Button6" << stepped << QString();
  QTest::newRow("typing into the accumulator field") << "Edit1" << stepped << QString();
  QTest::newRow("typing into the program counter field") << "Edit2" << stepped + "1" << QString();
  QTest::newRow("typing into the patch field") << "Edit3" << stepped << QString();
  QTest::newRow("typing into the source pane") << "Memo2" << stepped << QString();
  QTest::newRow("a code-0 word") << "stall"
                                 << "1100" << QStringLiteral("命令がありません : 12");
}

void RunMenuTest::slowRunStops() {
  QFETCH(QString, means);
  QFETCH(QString, programCounter);
  QFETCH(QString, status);
  Click(form->Button4);
  form->SlowRun1->trigger();
  form->SlowRunTick();
  form->SlowRunTick();
  form->SlowRunTick();
  QVERIFY(form->SlowRunning());
  QCOMPARE(form->Edit2->text(), Word(5));

  QApplication::setActiveWindow(form.get());
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  const QString sourceBefore = form->Memo2->toPlainText();
  if (means == "menu") {
    form->SlowRun1->trigger();
  } else if (means == "escape") {
    QTest::keyClick(form->Memo1, Qt::Key_Escape);
  } else if (means.startsWith("Button")) {
    Click(form->findChild<QPushButton*>(means));
  } else if (means == "Edit1" || means == "Edit2" || means == "Edit3") {
    auto* field = form->findChild<QLineEdit*>(means);
    field->setFocus();
    field->end(false);
    QTest::keyClick(field, Qt::Key_1);
    // The run stopped before the key reached the field: no tick read it.
    QVERIFY(!form->SlowRunning());
  } else if (means == "Memo2") {
    form->Memo2->setFocus();
    QTest::keyClick(form->Memo2, Qt::Key_A);
    QCOMPARE(form->Memo2->toPlainText().size(), sourceBefore.size() + 1);
  } else if (means == "stall") {
    TypeInto(form->Edit2, QStringLiteral("1100"));  // stops the run, so start again
    form->SlowRun1->trigger();
    form->SlowRunTick();
  }
  QVERIFY(!form->SlowRunning());
  QVERIFY(!form->SlowRun1->isChecked());
  form->SlowRunTick();  // a late tick does nothing
  QCOMPARE(form->Edit2->text(), programCounter);
  QCOMPARE(form->StatusText(), status);
}

void RunMenuTest::slowRunPausesForAModalDialog() {
  Click(form->Button4);
  form->SlowRun1->trigger();
  bool checked = false;
  QTimer::singleShot(0, form.get(), [&] {
    QVERIFY(QApplication::activeModalWidget() == form->Form2);
    form->SlowRunTick();  // paused: nothing happens while the dialog is open
    QCOMPARE(form->Edit2->text(), Word(0));
    QVERIFY(form->SlowRunning());
    checked = true;
    form->Form2->accept();
  });
  form->N1->trigger();
  QVERIFY(checked);
  // It goes on when the dialog closes.
  form->SlowRunTick();
  QCOMPARE(form->Edit2->text(), Word(1));
  QVERIFY(form->SlowRunning());
}

void RunMenuTest::slowRunGoesOnAfterSaveAndStopsAtOpen() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("program.txt"));
  Click(form->Button4);
  form->SlowRun1->trigger();
  SaveThroughDialog(*form, path);
  QVERIFY(form->SlowRunning());
  // Opening replaces the program in the pane: the run stops.
  OpenThroughDialog(*form, path);
  QVERIFY(!form->SlowRunning());
}

void RunMenuTest::slowRunEndsWhenTheWindowCloses_data() {
  QTest::addColumn<QString>("means");
  QTest::newRow("exit button") << "button";
  QTest::newRow("exit menu item") << "menu";
  QTest::newRow("close box") << "close";
}

void RunMenuTest::slowRunEndsWhenTheWindowCloses() {
  QFETCH(QString, means);
  Click(form->Button4);
  form->SetSlowRunInterval(1);
  form->SlowRun1->trigger();
  if (means == "button") Click(form->Button3);
  if (means == "menu") form->N2->trigger();
  if (means == "close") form->close();
  QVERIFY(!form->isVisible());
  QVERIFY(!form->SlowRunning());
  const QString pc = form->Edit2->text();
  QTest::qWait(20);  // no tick comes any more
  QCOMPARE(form->Edit2->text(), pc);
}

void RunMenuTest::instructionListShowsTheInstructions() {
  form->Instructions1->trigger();
  pelmora::gui::TInstructionList* dialog = form->FormInstructions;
  QVERIFY(QTest::qWaitForWindowExposed(dialog));
  // It leaves the main window free: no modal window, and a step works.
  QVERIFY(!dialog->isModal());
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  Click(form->Button4);
  Click(form->Button2);
  QCOMPARE(form->Edit2->text(), Word(1));
  QCOMPARE(dialog->objectName(), QStringLiteral("FormInstructions"));
  QCOMPARE(dialog->windowTitle(), QStringLiteral("命令の一覧"));
  const QString text = dialog->Text->toPlainText();
  // Each mnemonic with its base value in binary, and the other sections.
  const char* rows[][2] = {{"load", "0010000000000000"},      {"store", "0100000000000000"},
                           {"add", "0110000000000000"},       {"subtract", "1000000000000000"},
                           {"stop", "1010000000000000"},      {"jump", "1100000000000000"},
                           {"jump minus", "1110000000000000"}};
  for (const auto& row : rows) {
    QVERIFY2(text.contains(QLatin1String(row[0])), row[0]);
    QVERIFY2(text.contains(QLatin1String(row[1])), row[1]);
  }
  // The window's section: the counter in binary, the patch's form, and how
  // to run again after a stop.
  for (const char* part : {"データ行", "ラベル", "例", "0x", "この画面の使い方", "2進数で書きます",
                           "0010:0000000000000011", "開始の番地"}) {
    QVERIFY2(text.contains(QString::fromUtf8(part)), part);
  }
  dialog->OkButton->click();
  QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(RunMenuTest)
#include "run_menu_test.moc"
