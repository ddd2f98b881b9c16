// The main window's commands, driven through its buttons and fields:
// assemble, start, step, the program counter field, scrolling the memory
// view, and the memory patch.
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextLayout>
#include <QWheelEvent>

#include "main_window_driver.h"

using namespace pelmora::gui_test;
using pelmora::Cell;

namespace {

// Status text for a program counter field that cannot be read as an address the machine will run.
const QString kInvalidProgramCounter = QStringLiteral("プログラムカウンターのデータが不正です");
// Status text for a memory patch the window refuses.
const QString kInvalidPatch = QStringLiteral("メモリー修正のデータが不正です");

// The sample program's image: instructions are base + address.
const Cell kSampleImage[] = {0x2000 + 8, 0x6000 + 9, 0xE000 + 5, 0x4000 + 10, 0xA000, 0x2000 + 11,
                             0x8000 + 8, 0xC000 + 3, -8,         5,           3,      0};

}  // namespace

// Each test gets a fresh window whose source pane already holds the sample program, since clicking
// Button4 without typing yields kSampleImage.
class MainWindowCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    form = ShowWindow();
    QVERIFY(form);
  }
  void cleanup() { form.reset(); }

  void sampleProgramAssembles();
  void sampleProgramRunsToItsStop();
  void sampleProgramFirstThreeSteps();
  void programCounterField_data();
  void programCounterField();
  void messageStaysThroughSuccessfulSteps();
  void startEndsOnWordWithoutInstruction();
  void assemblyErrorLeavesEarlierRowsShown_data();
  void assemblyErrorLeavesEarlierRowsShown();
  void statusLineShowsMarkupAsText_data();
  void statusLineShowsMarkupAsText();
  void wrappedLineAssemblesAsOneLine();
  void shiftEnterBreaksTheLineLikeEnter();
  void scrollShowsRowsFromPosition();
  void scrollLeavesAccumulatorField();
  void memoryViewNeverScrollsItself_data();
  void memoryViewNeverScrollsItself();
  void storeOutsideViewShowsOnNextFill();
  void memoryPatch_data();
  void memoryPatch();
  void patchRefreshesOnlyVisibleRows();

 private:
  // On failure QCOMPARE returns from this helper only; the failure is still recorded, but the
  // calling test carries on.
  void AssembleSample() {
    Click(form->Button4);
    QCOMPARE(form->StatusText(), QString());
  }
  // Reads the machine's memory directly, not the view, so the model and what the view shows can be
  // checked apart.
  Cell MemoryAt(Cell address) const { return form->Machine().Memory()[address]; }

  std::unique_ptr<TForm1> form;
};

// Assembly clears an earlier message, writes twelve words, leaves the other 8180 words up to 8191
// at zero and resets both fields to zero.
void MainWindowCommandsTest::sampleProgramAssembles() {
  form->SetStatusText(QStringLiteral("前のメッセージ"));
  Click(form->Button4);
  QCOMPARE(form->StatusText(), QString());
  for (Cell address = 0; address < 12; ++address) {
    QCOMPARE(MemoryAt(address), kSampleImage[address]);
    QCOMPARE(ViewRow(*form, address), Row(address, kSampleImage[address]));
  }
  for (Cell address = 12; address < 8192; ++address) QCOMPARE(MemoryAt(address), 0);
  QCOMPARE(form->Edit1->text(), Word(0));
  QCOMPARE(form->Edit2->text(), Word(0));
}

// Start runs from the field's address until the stop at address 4, leaving accumulator 8, which
// was stored into address 10; row 10 shows the address as four decimal digits and the value as
// sixteen binary digits, 8 being 0000000000001000.
void MainWindowCommandsTest::sampleProgramRunsToItsStop() {
  AssembleSample();
  Click(form->Button1);
  QCOMPARE(form->Edit1->text(), Word(8));
  QCOMPARE(form->Edit2->text(), Word(4));
  QCOMPARE(MemoryAt(10), 8);
  QCOMPARE(ViewRow(*form, 10), QStringLiteral("0010:0000000000001000"));
  QCOMPARE(form->StatusText(), QString());

  // The field still addresses the stop: starting again changes nothing.
  Click(form->Button1);
  QCOMPARE(form->Edit1->text(), Word(8));
  QCOMPARE(form->Edit2->text(), Word(4));
}

void MainWindowCommandsTest::sampleProgramFirstThreeSteps() {
  AssembleSample();
  const struct {
    Cell accumulator;
    Cell programCounter;
  } afterStep[] = {{-8, 1}, {-3, 2}, {-3, 5}};
  for (const auto& expected : afterStep) {
    Click(form->Button2);
    QCOMPARE(form->Edit1->text(), Word(expected.accumulator));
    QCOMPARE(form->Edit2->text(), Word(expected.programCounter));
  }
  // Fields show sixteen-bit two's complement: -3 is 65536 - 3 = 65533, which is 1111111111111101.
  QCOMPARE(form->Edit1->text(), QStringLiteral("1111111111111101"));
}

void MainWindowCommandsTest::programCounterField_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("start");  // else step
  QTest::addColumn<QString>("accumulatorField");
  QTest::addColumn<QString>("programCounterField");
  // The machine's own counter after the click, which can differ from what the field shows.
  QTest::addColumn<Cell>("programCounter");
  QTest::addColumn<QString>("status");

  const QString zeros = Word(0);
  // A refused field leaves the machine at 0, the accumulator field at zeros and the typed text as
  // it was, with the message.
  QTest::newRow("blank") << " " << false << zeros << " " << 0 << kInvalidProgramCounter;
  QTest::newRow("letter") << "10a" << false << zeros << "10a" << 0 << kInvalidProgramCounter;
  QTest::newRow("minus") << "-1" << false << zeros << "-1" << 0 << kInvalidProgramCounter;
  QTest::newRow("start on letter") << "x" << true << zeros << "x" << 0 << kInvalidProgramCounter;
  // An empty field counts as address 0, so one step runs the load at 0: accumulator -8, counter 1.
  QTest::newRow("empty is address 0") << "" << false << Word(-8) << Word(1) << 1 << QString();
  // The field is read in binary: 101 is 5, where a load reads address 11, which holds 0, and the
  // counter moves to 6.
  QTest::newRow("typed 101 over a load") << "101" << false << Word(0) << Word(6) << 6 << QString();
  // 100 is 4, the stop: stepping leaves the counter at 4, the typed text as is and no message.
  QTest::newRow("typed 100 over the stop") << "100" << false << zeros << "100" << 4 << QString();
  // 1100 is 12, a word with code 0: a step leaves the counter at 12 with no message, while Start
  // there reports one.
  QTest::newRow("typed 1100 over a code-0 word")
      << "1100" << false << zeros << "1100" << 12 << QString();
  // The word fetched from 8193 is the program counter itself: load 1.
  QTest::newRow("8193 loads from address 1")
      << "10000000000001" << false << Word(kSampleImage[1]) << Word(8194) << 8194 << QString();
  // 10000000000010 is 8194: refused, so the counter stays 0 and the field keeps its text.
  QTest::newRow("8194 is not executed")
      << "10000000000010" << false << zeros << "10000000000010" << 0 << kInvalidProgramCounter;
  // 65535, all sixteen bits set, is refused by Start as by Step.
  QTest::newRow("65535 is not executed")
      << "1111111111111111" << true << zeros << "1111111111111111" << 0 << kInvalidProgramCounter;
  // Start runs the word at 8193 once, keeps its result, and then stops at 8194 with the
  // invalid-counter message.
  QTest::newRow("start from 8193 ends at 8194") << "10000000000001" << true << Word(kSampleImage[1])
                                                << Word(8194) << 8194 << kInvalidProgramCounter;
}

void MainWindowCommandsTest::programCounterField() {
  QFETCH(QString, typed);
  QFETCH(bool, start);
  QFETCH(QString, accumulatorField);
  QFETCH(QString, programCounterField);
  QFETCH(Cell, programCounter);
  QFETCH(QString, status);

  AssembleSample();
  TypeInto(form->Edit2, typed);
  QCOMPARE(form->Edit2->text(), typed);
  Click(start ? form->Button1 : form->Button2);
  QCOMPARE(form->Edit1->text(), accumulatorField);
  QCOMPARE(form->Edit2->text(), programCounterField);
  QCOMPARE(form->Machine().ProgramCounter(), programCounter);
  QCOMPARE(form->StatusText(), status);
  // No row writes memory, so the twelve assembled words must be unchanged.
  for (Cell address = 0; address < 12; ++address)
    QCOMPARE(MemoryAt(address), kSampleImage[address]);
}

// The message from the refused step survives: after the field is emptied, two steps go from 0 to 1
// to 2, and a step that succeeds does not clear the status line.
void MainWindowCommandsTest::messageStaysThroughSuccessfulSteps() {
  AssembleSample();
  TypeInto(form->Edit2, QStringLiteral("a"));
  Click(form->Button2);
  TypeInto(form->Edit2, QString());
  Click(form->Button2);
  Click(form->Button2);
  QCOMPARE(form->Edit2->text(), Word(2));
  QCOMPARE(form->StatusText(), kInvalidProgramCounter);
}

// Start reports a word with no instruction using its address in decimal and leaves the counter
// field as it was.
void MainWindowCommandsTest::startEndsOnWordWithoutInstruction() {
  // Nothing assembled: the word at address 0 holds no instruction.
  Click(form->Button1);
  QCOMPARE(form->StatusText(), QStringLiteral("命令がありません : 0"));
  QCOMPARE(form->Edit2->text(), Word(0));

  AssembleSample();
  TypeInto(form->Edit2, QStringLiteral("1100"));
  Click(form->Button1);
  QCOMPARE(form->StatusText(), QStringLiteral("命令がありません : 12"));
  // The field keeps the binary text that was typed, not a reformatted sixteen-digit word.
  QCOMPARE(form->Edit2->text(), QStringLiteral("1100"));
}

void MainWindowCommandsTest::assemblyErrorLeavesEarlierRowsShown_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QString>("status");
  const QStringList good = {"    load A", "    add   A", "    store A"};
  QTest::newRow("undefined label")
      << (good + QStringList{"    jump X", "A   1"}) << QStringLiteral("Xはありません : 3");
  QTest::newRow("empty line") << (good + QStringList{"", "A   1"})
                              << QStringLiteral("オペランドが不正です : 3");
  QTest::newRow("number as operand")
      << (good + QStringList{"    load 5", "A   1"}) << QStringLiteral("5はありません : 3");
}

// The message gives the failing line counted from 0; A already has address 4, so the three words
// before the failure hold it, while rows 3 to 15 stay zero and both fields read zero.
void MainWindowCommandsTest::assemblyErrorLeavesEarlierRowsShown() {
  QFETCH(QStringList, lines);
  QFETCH(QString, status);

  TypeLines(form->Memo2, lines);
  Click(form->Button4);
  QCOMPARE(form->StatusText(), status);
  // load, add and store of address 4, with the codes 0x2000, 0x6000 and 0x4000.
  const Cell written[] = {0x2000 + 4, 0x6000 + 4, 0x4000 + 4};
  for (Cell address = 0; address < 3; ++address) {
    QCOMPARE(MemoryAt(address), written[address]);
    QCOMPARE(ViewRow(*form, address), Row(address, written[address]));
  }
  for (Cell address = 3; address < 16; ++address) {
    QCOMPARE(MemoryAt(address), 0);
    QCOMPARE(ViewRow(*form, address), Row(address, 0));
  }
  QCOMPARE(form->Edit1->text(), Word(0));
  QCOMPARE(form->Edit2->text(), Word(0));

  // Mending the line and assembling again clears the message.
  lines[3] = QStringLiteral("    stop");
  TypeLines(form->Memo2, lines);
  Click(form->Button4);
  QCOMPARE(form->StatusText(), QString());
  QCOMPARE(MemoryAt(3), 0xA000);
  QCOMPARE(MemoryAt(4), 1);
}

void MainWindowCommandsTest::statusLineShowsMarkupAsText_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("status");
  // The unknown name is quoted back exactly as written, tags and entities included.
  QTest::newRow("tags") << QStringLiteral("    load <b>X</b>")
                        << QStringLiteral("<b>X</b>はありません : 0");
  QTest::newRow("entity") << QStringLiteral("    load a&lt;b")
                          << QStringLiteral("a&lt;bはありません : 0");
}

// The message quotes the user's text; the status line shows it as it is,
// never as markup.
void MainWindowCommandsTest::statusLineShowsMarkupAsText() {
  QFETCH(QString, line);
  QFETCH(QString, status);
  TypeLines(form->Memo2, {line});
  Click(form->Button4);
  QCOMPARE(form->StatusText(), status);
  // The status bar's label must use plain text so <b>X</b> shows with its brackets rather than as
  // bold text.
  auto* shown = form->StatusBar1->findChild<QLabel*>();
  QVERIFY(shown);
  QCOMPARE(shown->textFormat(), Qt::PlainText);
}

void MainWindowCommandsTest::wrappedLineAssemblesAsOneLine() {
  TypeLines(form->Memo2,
            {QStringLiteral("    load Counter"), QStringLiteral("Counter   subtract Increment"),
             QStringLiteral("    stop"), QStringLiteral("Increment 1")});
  // The pane shows the second line on two rows.
  const QTextBlock wrapped = form->Memo2->document()->findBlockByNumber(1);
  // Confirms the pane really wraps the line; otherwise the check below would prove nothing.
  QVERIFY(wrapped.layout()->lineCount() > 1);

  Click(form->Button4);
  QCOMPARE(form->StatusText(), QString());
  const Cell image[] = {0x2000 + 1, 0x8000 + 3, 0xA000, 1, 0};
  for (Cell address = 0; address < 5; ++address) QCOMPARE(MemoryAt(address), image[address]);
}

void MainWindowCommandsTest::shiftEnterBreaksTheLineLikeEnter() {
  TypeLines(form->Memo2, {});
  TypeText(form->Memo2, QStringLiteral("A 1"));
  // Shift+Return must start a new block, so the document holds two blocks and the lines assemble
  // to addresses 0 and 1.
  QTest::keyClick(form->Memo2, Qt::Key_Return, Qt::ShiftModifier);
  TypeText(form->Memo2, QStringLiteral("B 2"));
  QCOMPARE(form->Memo2->document()->blockCount(), 2);

  Click(form->Button4);
  QCOMPARE(form->StatusText(), QString());
  QCOMPARE(MemoryAt(0), 1);
  QCOMPARE(MemoryAt(1), 2);
}

void MainWindowCommandsTest::scrollShowsRowsFromPosition() {
  QScrollBar* bar = form->ScrollBar1;
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_End);
  // End takes the bar to 8176 = 8192 - 16, the last start that still fills sixteen rows: 8176 to
  // 8191.
  QCOMPARE(bar->value(), 8176);
  QCOMPARE(form->Memo1->document()->blockCount(), 16);
  for (int k = 0; k < 16; ++k) QCOMPARE(ViewRow(*form, k), Row(8176 + k, 0));
  QVERIFY(ViewRow(*form, 15).startsWith(QStringLiteral("8191:")));

  // An arrow key or a click in the trough moves the view by one row.
  QTest::keyClick(bar, Qt::Key_Home);
  QCOMPARE(bar->value(), 0);
  QTest::keyClick(bar, Qt::Key_Down);
  QCOMPARE(bar->value(), 1);
  // The click lands in the trough near the bottom end, and the bar still moves by just one row.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 40));
  QCOMPARE(bar->value(), 2);
  QCOMPARE(ViewRow(*form, 0), Row(2, 0));

  // Text typed into the view is replaced by the next fill.
  form->Memo1->setFocus();
  QTest::keyClicks(form->Memo1, QStringLiteral("abc"));
  // Typing changes the shown text only.
  QVERIFY(ViewRow(*form, 0) != Row(2, 0));
  QTest::keyClick(bar, Qt::Key_Up);
  QCOMPARE(bar->value(), 1);
  // Scrolling refills the view from memory, wiping the typed letters.
  QCOMPARE(ViewRow(*form, 0), Row(1, 0));
  // All memory is still zero, so the typed text never reached it.
  for (Cell cell : form->Machine().Cells) QCOMPARE(cell, 0);
}

// The ways a user could move the memory view pane's own rows, at the
// window's font and at a larger one whose sixteen rows overflow the pane.
// The pane keeps row 0 at its top; the wheel moves the scroll bar instead.
void MainWindowCommandsTest::memoryViewNeverScrollsItself_data() {
  QTest::addColumn<QString>("way");
  QTest::addColumn<int>("fontPixels");
  QTest::addColumn<int>("position");  // of ScrollBar1 afterwards
  const struct {
    const char* way;
    int position;
  } ways[] = {{"click on row 0015", 0},
              {"Ctrl+End", 0},
              {"Down at the end", 0},
              {"one wheel notch down", 3},
              {"one wheel notch up at the top", 0}};
  // A size of 0 keeps the window's font; 23 pixels makes sixteen rows overflow the pane. Five ways
  // at two sizes give ten rows.
  for (const int pixels : {0, 23}) {
    for (const auto& way : ways) {
      QTest::addRow("%s at %d px", way.way, pixels)
          << QString::fromLatin1(way.way) << pixels << way.position;
    }
  }
}

void MainWindowCommandsTest::memoryViewNeverScrollsItself() {
  QFETCH(QString, way);
  QFETCH(int, fontPixels);
  QFETCH(int, position);
  QPlainTextEdit* pane = form->Memo1;
  if (fontPixels > 0) {
    QFont font = pane->font();
    font.setPixelSize(fontPixels);
    pane->setFont(font);
    // The rows are taller than the pane, as a face with wide line spacing makes them.
    QVERIFY(16 * QFontMetrics(font).lineSpacing() > pane->viewport()->height());
  }
  // Lets the new font lay the pane out again before its viewport height and row positions are
  // used.
  QApplication::processEvents();
  pane->setFocus();
  // Builds a vertical wheel event at the viewport's centre and sends it straight to the viewport;
  // a negative delta is a notch downward.
  const auto wheel = [pane](int delta) {
    const QPointF at = pane->viewport()->rect().center();
    QWheelEvent event(at, pane->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane->viewport(), &event);
  };
  if (way == QLatin1String("click on row 0015")) {
    const QRect row = pane->cursorRect(QTextCursor(pane->document()->findBlockByNumber(15)));
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, row.center());
  } else if (way == QLatin1String("Ctrl+End")) {
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
  } else if (way == QLatin1String("Down at the end")) {
    pane->moveCursor(QTextCursor::End);
    for (int k = 0; k < 3; ++k) QTest::keyClick(pane, Qt::Key_Down);
  } else if (way == QLatin1String("one wheel notch down")) {
    // One notch down must move ScrollBar1 by 3 rows, the position this row expects.
    wheel(-QWheelEvent::DefaultDeltasPerStep);
  } else {
    wheel(QWheelEvent::DefaultDeltasPerStep);
  }
  QApplication::processEvents();

  // Whatever the user does, the pane's own scroll bar stays at 0 and row 0 stays at its top; only
  // ScrollBar1 moves, and the sixteen rows follow it.
  QCOMPARE(pane->verticalScrollBar()->value(), 0);
  QCOMPARE(pane->cursorForPosition(QPoint(0, 0)).blockNumber(), 0);
  QCOMPARE(form->ScrollBar1->value(), position);
  QCOMPARE(pane->document()->blockCount(), 16);
  for (int k = 0; k < 16; ++k) QCOMPARE(ViewRow(*form, k), Row(position + k, 0));
}

// After one step the accumulator field reads -8; paging and jumping the view to the end must not
// refill it or the counter field.
void MainWindowCommandsTest::scrollLeavesAccumulatorField() {
  AssembleSample();
  Click(form->Button2);
  QCOMPARE(form->Edit1->text(), Word(-8));
  form->ScrollBar1->setFocus();
  QTest::keyClick(form->ScrollBar1, Qt::Key_PageDown);
  QTest::keyClick(form->ScrollBar1, Qt::Key_End);
  QCOMPARE(form->Edit1->text(), Word(-8));
  QCOMPARE(form->Edit2->text(), Word(1));
  QCOMPARE(form->Machine().Accumulator(), -8);
}

void MainWindowCommandsTest::storeOutsideViewShowsOnNextFill() {
  // Set before assembling, so assembly's fill shows rows 16 to 31.
  form->ScrollBar1->setValue(16);
  AssembleSample();
  for (int k = 0; k < 16; ++k) QCOMPARE(ViewRow(*form, k), Row(16 + k, 0));
  Click(form->Button1);
  QCOMPARE(MemoryAt(10), 8);
  // Start stores 8 at address 10, outside 16 to 31, so the view is not refilled.
  for (int k = 0; k < 16; ++k) QCOMPARE(ViewRow(*form, k), Row(16 + k, 0));

  form->ScrollBar1->setFocus();
  QTest::keyClick(form->ScrollBar1, Qt::Key_Home);
  // Home refills from address 0: row 10 shows the stored 8 and row 8 the data word -8.
  QCOMPARE(ViewRow(*form, 10), Row(10, 8));
  QCOMPARE(ViewRow(*form, 8), Row(8, -8));
  QCOMPARE(form->Edit1->text(), Word(8));
}

void MainWindowCommandsTest::memoryPatch_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<Cell>("address");  // -1: nothing is written
  QTest::addColumn<Cell>("value");

  // The core's table holds the forms of the text; here the wiring: one text
  // taken and one refused.
  QTest::newRow("taken") << "0010:0000000000000101" << 10 << 5;
  QTest::newRow("refused") << "8192:0000000000000001" << -1 << 0;
}

void MainWindowCommandsTest::memoryPatch() {
  QFETCH(QString, text);
  QFETCH(Cell, address);
  QFETCH(Cell, value);

  // Address 10 and 0 hold something beforehand, so a write is seen.
  TypeInto(form->Edit3, QStringLiteral("0010:0000000001111111"));
  Click(form->Button6);
  TypeInto(form->Edit3, QStringLiteral("0000:0000000001111111"));
  Click(form->Button6);
  form->SetStatusText(QStringLiteral("前のメッセージ"));
  // A copy of every cell; the expected memory is this copy with at most the patched cell changed.
  auto before = form->Machine().Cells;

  TypeInto(form->Edit3, text);
  Click(form->Button6);
  // The patch field keeps its text whether the patch is taken or refused.
  QCOMPARE(form->Edit3->text(), text);
  if (address < 0) {
    QCOMPARE(form->StatusText(), kInvalidPatch);
  } else {
    QCOMPARE(form->StatusText(), QString());
    before[static_cast<std::size_t>(address)] = value;
    if (address < 16) QCOMPARE(ViewRow(*form, address), Row(address, value));
  }
  QVERIFY(form->Machine().Cells == before);
  for (int k = 0; k < 16; ++k) QCOMPARE(ViewRow(*form, k), Row(k, before[k]));
}

void MainWindowCommandsTest::patchRefreshesOnlyVisibleRows() {
  // The view then shows addresses 100 through 115.
  form->ScrollBar1->setValue(100);
  // Just above, just below, the last and the first visible address.
  for (const char* patch : {"0099:1", "0116:1", "0115:1", "0100:1"}) {
    TypeInto(form->Edit3, QString::fromLatin1(patch));
    Click(form->Button6);
    for (int k = 0; k < 16; ++k) {
      QVERIFY2(ViewRow(*form, k) == Row(100 + k, MemoryAt(100 + k)), patch);
    }
  }
  QCOMPARE(MemoryAt(99), 1);
  QCOMPARE(MemoryAt(116), 1);
  QCOMPARE(ViewRow(*form, 0), Row(100, 1));
  QCOMPARE(ViewRow(*form, 15), Row(115, 1));
}

QTEST_MAIN(MainWindowCommandsTest)
#include "main_window_commands_test.moc"
