// The main window's aids: the marks of the word the next instruction uses
// and of the words the last command stored, with their names for screen
// readers; the source pane following its mark; the tooltips. The memory
// view's text stays as the view writes it.
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <set>

#include "gui/source_pane.h"
#include "main_window_driver.h"

using namespace pelmora::gui_test;
using pelmora::Cell;

namespace {

// The view rows, as addresses, that carry a mark of the colour.
std::set<Cell> MarkedAddresses(const TForm1& form, const QColor& colour) {
  std::set<Cell> addresses;
  for (const QTextEdit::ExtraSelection& mark : form.Memo1->extraSelections()) {
    if (mark.format.background().color() == colour) {
      addresses.insert(form.ScrollBar1->value() + mark.cursor.blockNumber());
    }
  }
  return addresses;
}

std::set<Cell> OperandRows(const TForm1& form) {
  return MarkedAddresses(form, pelmora::gui::OperandWordColor(form.Memo1->palette()));
}
std::set<Cell> StoredRows(const TForm1& form) {
  return MarkedAddresses(form, pelmora::gui::StoredWordColor(form.Memo1->palette()));
}

void CheckRowsAreTheViewsText(const TForm1& form) {
  const int first = form.ScrollBar1->value();
  for (int k = 0; k < TForm1::kViewRows; ++k) {
    QCOMPARE(ViewRow(form, k), Row(first + k, form.Machine().Memory()[first + k]));
  }
}

QPoint PointOfRow(const TForm1& form, int row) {
  const QTextBlock block = form.Memo1->document()->findBlockByNumber(row);
  QTextCursor cursor(block);
  return form.Memo1->cursorRect(cursor).center();
}

}  // namespace

class WindowAidsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    form = ShowWindow();
    QVERIFY(form);
    Click(form->Button4);
  }
  void cleanup() { form.reset(); }

  void operandAndStoredWordsAreMarked();
  void storedMarksLastUntilTheNextCommand_data();
  void storedMarksLastUntilTheNextCommand();
  void sourcePaneFollowsItsMarkWithoutMovingTheCursor();
  void toolTipsGiveDecimalValues();

 private:
  std::unique_ptr<TForm1> form;
};

void WindowAidsTest::operandAndStoredWordsAreMarked() {
  // load A at 0 reads word 8; its source line is marked too.
  QCOMPARE(OperandRows(*form), (std::set<Cell>{8}));
  QCOMPARE(form->SourcePane()->OperandLineMark(), std::optional<int>(8));
  // The memory view's description names the caret's row and its word too.
  QCOMPARE(form->Memo1->accessibleDescription(),
           QStringLiteral("次の命令: アドレス 0000、命令が読み書きする語: アドレス 0008、"
                          "カーソルの行 アドレス 0000: load 8 (A)（命令コード 001、番地 "
                          "0000000001000）"));
  QCOMPARE(form->Memo2->accessibleDescription(),
           QStringLiteral("次の命令: 行 0000、命令が読み書きする語: 行 0008"));
  // jump minus at 2 uses no word.
  Click(form->Button2);
  Click(form->Button2);
  QVERIFY(OperandRows(*form).empty());
  QCOMPARE(form->SourcePane()->OperandLineMark(), std::nullopt);
  // The store at 3 writes word 10; after it, that word is marked as stored.
  TypeInto(form->Edit2, QStringLiteral("11"));
  QCOMPARE(OperandRows(*form), (std::set<Cell>{10}));
  Click(form->Button2);
  QCOMPARE(StoredRows(*form), (std::set<Cell>{10}));
  QVERIFY(form->Memo1->accessibleDescription().contains(
      QStringLiteral("書き込まれた語: アドレス 0010")));
  CheckRowsAreTheViewsText(*form);
  // An edit of the source takes the operand's line mark away.
  form->Memo2->moveCursor(QTextCursor::End);
  TypeInto(form->Edit2, QStringLiteral("0"));
  TypeText(form->Memo2, QStringLiteral("D 1"));
  QCOMPARE(form->SourcePane()->OperandLineMark(), std::nullopt);
  QCOMPARE(OperandRows(*form), (std::set<Cell>{8}));
}

void WindowAidsTest::storedMarksLastUntilTheNextCommand_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<std::set<Cell>>("stored");
  QTest::newRow("scroll keeps them") << QStringLiteral("scroll") << std::set<Cell>{5, 6};
  QTest::newRow("step") << QStringLiteral("step") << std::set<Cell>{};
  QTest::newRow("start") << QStringLiteral("start") << std::set<Cell>{6};
  QTest::newRow("step back") << QStringLiteral("step back") << std::set<Cell>{};
  QTest::newRow("patch") << QStringLiteral("patch") << std::set<Cell>{4};
  QTest::newRow("assemble") << QStringLiteral("assemble") << std::set<Cell>{};
}

void WindowAidsTest::storedMarksLastUntilTheNextCommand() {
  QFETCH(QString, command);
  QFETCH(std::set<Cell>, stored);
  TypeLines(form->Memo2,
            {QStringLiteral("    load A"), QStringLiteral("    store X"),
             QStringLiteral("    store Y"), QStringLiteral("    stop"), QStringLiteral("A   7"),
             QStringLiteral("X   0"), QStringLiteral("Y   0")});
  Click(form->Button4);
  // A slow run is one command: its stores add up.
  form->SlowRun1->trigger();
  for (int k = 0; k < 3; ++k) form->SlowRunTick();
  form->SlowRun1->trigger();
  QCOMPARE(StoredRows(*form), (std::set<Cell>{5, 6}));
  CheckRowsAreTheViewsText(*form);

  if (command == QLatin1String("scroll")) {
    form->ScrollBar1->setValue(3);
    QCOMPARE(StoredRows(*form), stored);
    form->ScrollBar1->setValue(7);
    QVERIFY(StoredRows(*form).empty());  // off the view
    form->ScrollBar1->setValue(0);
  }
  if (command == QLatin1String("step")) Click(form->Button2);
  if (command == QLatin1String("start")) {
    TypeInto(form->Edit2, QStringLiteral("10"));  // typing is no command: the marks stay
    QCOMPARE(StoredRows(*form), (std::set<Cell>{5, 6}));
    Click(form->Button1);
  }
  if (command == QLatin1String("step back")) form->StepBack1->trigger();
  if (command == QLatin1String("patch")) {
    TypeInto(form->Edit3, QStringLiteral("0004:0000000000000001"));
    Click(form->Button6);
  }
  if (command == QLatin1String("assemble")) Click(form->Button4);
  QCOMPARE(StoredRows(*form), stored);
  CheckRowsAreTheViewsText(*form);
}

void WindowAidsTest::sourcePaneFollowsItsMarkWithoutMovingTheCursor() {
  QStringList lines = {QStringLiteral("    jump E")};
  for (int k = 1; k < 80; ++k) lines.append(QStringLiteral("    0"));
  lines.append(QStringLiteral("E   jump F"));
  lines.append(QStringLiteral("F   stop"));
  form->Memo2->setPlainText(lines.join(QLatin1Char('\n')));
  Click(form->Button4);
  form->Memo2->moveCursor(QTextCursor::Start);
  const int cursor = form->Memo2->textCursor().position();
  const auto onView = [&](int line) {
    const QTextBlock block = form->Memo2->document()->findBlockByNumber(line);
    const QRect place = form->Memo2->cursorRect(QTextCursor(block));
    return place.top() >= 0 && place.bottom() <= form->Memo2->viewport()->height();
  };
  QVERIFY(onView(0));
  QVERIFY(!onView(80));
  Click(form->Button2);
  QVERIFY(onView(80));
  QCOMPARE(form->Memo2->textCursor().position(), cursor);
  // Scrolled away by the user, the pane stays until the mark moves.
  form->Memo2->verticalScrollBar()->setValue(0);
  form->ScrollBar1->setValue(1);
  QVERIFY(!onView(80));
  Click(form->Button2);
  QVERIFY(onView(81));
  QCOMPARE(form->Memo2->textCursor().position(), cursor);
}

void WindowAidsTest::toolTipsGiveDecimalValues() {
  form->Machine().Accumulator() = -8;
  TypeInto(form->Edit2, QStringLiteral("101"));
  struct Case {
    QWidget* control;
    QPoint point;
    QString tip;
  };
  const Case cases[] = {
      {form->Edit1, {5, 5}, QStringLiteral("アキュムレータの値: -8（10進数）")},
      {form->Edit2, {5, 5}, QStringLiteral("この欄は 5 番地と読めます")},
      {form->Memo1->viewport(), PointOfRow(*form, 2),
       QStringLiteral("アドレス 0002: jump minus 5 (M)（命令コード 111、番地 0000000000101）")},
      {form->Memo1->viewport(), PointOfRow(*form, 9), QStringLiteral("アドレス 0009: 5（10進数）")},
  };
  for (const Case& c : cases) {
    QCOMPARE(form->ToolTipAt(c.control, c.point), c.tip);
    // A screen reader finds the same value in the control's description.
    if (c.control != form->Memo1->viewport()) QCOMPARE(c.control->accessibleDescription(), c.tip);
    // The control's own tooltip event shows it.
    QHelpEvent help(QEvent::ToolTip, c.point, c.control->mapToGlobal(c.point));
    QApplication::sendEvent(c.control, &help);
    QTRY_COMPARE(QToolTip::text(), c.tip);
  }
  // The caret's row is in the memory view's description.
  QTextCursor caret(form->Memo1->document()->findBlockByNumber(9));
  form->Memo1->setTextCursor(caret);
  QVERIFY(form->Memo1->accessibleDescription().endsWith(
      QStringLiteral("カーソルの行 アドレス 0009: 5（10進数）")));
  // Scrolled, a row gives the word now on it.
  form->ScrollBar1->setValue(7);
  QCOMPARE(form->ToolTipAt(form->Memo1->viewport(), PointOfRow(*form, 1)),
           QStringLiteral("アドレス 0008: -8（10進数）"));
  TypeInto(form->Edit2, QStringLiteral("1x"));
  QCOMPARE(form->ToolTipAt(form->Edit2, {5, 5}),
           QStringLiteral("この欄は番地として読めません（番地は2進数で書きます）"));
}

QTEST_MAIN(WindowAidsTest)
#include "window_aids_test.moc"
