// The main window as it starts: its controls, menus, fonts, focus order, and
// a status line that the mouse cannot wipe.
#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>

#include "core/assembler/sample_program.h"
#include "gui/UVersion.h"
#include "gui/file_dialog.h"
#include "gui/fonts.h"
#include "gui/save_question.h"
#include "main_window_driver.h"

using namespace pelmora::gui_test;

// Each test slot gets its own window. QtTest calls init before every slot and every data row, and
// cleanup after, so no test sees focus, pane text or status left behind by another test.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // ShowWindow gives null when the window is never exposed. QVERIFY then ends the test at once, so
  // no slot goes on to use a null form.
  void init() {
    form = ShowWindow();
    QVERIFY(form);
  }
  // Resetting the pointer destroys the window. exitButtonAndMenuItemCloseTheWindow swaps in a
  // second window during the test, and that one is destroyed here as well.
  void cleanup() { form.reset(); }

  void windowHasItsCaptionPlaceAndClientArea();
  void controlSitsAtItsPlace_data();
  void controlSitsAtItsPlace();
  void startsWithZeroedMachineAndSampleProgram();
  void panesWrapAndPassTabOn();
  void menusHoldTheirItems();
  void tabWalksFromEdit1ToButton6();
  void fontsHaveTheirPixelHeights();
  void fontFamilyFallsBack_data();
  void fontFamilyFallsBack();
  void statusLineSurvivesMenuHoverAndStatusTips();
  void exitButtonAndMenuItemCloseTheWindow();
  void scrollBarShowsTheFocusMark();
  void controlHasItsAccessibleName_data();
  void controlHasItsAccessibleName();

 private:
  // Owned by the test. Reassigned only by exitButtonAndMenuItemCloseTheWindow.
  std::unique_ptr<TForm1> form;
};

void MainWindowTest::windowHasItsCaptionPlaceAndClientArea() {
  // The caption is compared code point for code point. Its full-width spaces and colon are written
  // as escapes, so they cannot be confused with ASCII ones.
  QCOMPARE(form->windowTitle(),
           QStringLiteral("単純なコンピュータ\u3000\uFF1A\u3000計算数学\u3000第二章\u3000機械語"
                          "\u3000ルモカ著\u3000ヌバラ社\u3000に載っている計算機"));
  QCOMPARE(form->pos(), QPoint(200, 126));
  QCOMPARE(form->objectName(), QStringLiteral("Form1"));

  // The client area, 701 x 442, begins below the menu bar and ends with the
  // status bar.
  const int menuHeight = form->menuBar()->height();
  // Checks are made relative to the menu bar's own height, so they hold whatever height the style
  // gives the menu bar.
  const QRect client = form->centralWidget()->geometry();
  QCOMPARE(client.topLeft(), QPoint(0, menuHeight));
  QCOMPARE(client.width(), 701);
  // bottom() is the last pixel row of the client area, so +1 is the first row below it. For
  // example, with a 25-pixel menu bar the client spans y 25 to 447 and the status bar 448 to 466,
  // giving a window height of 467.
  QCOMPARE(form->StatusBar1->geometry(), QRect(0, client.bottom() + 1, 701, 19));
  // 442 is the client height plus the 19-pixel status bar. In the example above, 467 - 25 = 442.
  QCOMPARE(form->height() - menuHeight, 442);
  // statusBar() returns the bar the main window has installed. Equality shows that StatusBar1 is
  // that bar and not a second one.
  QCOMPARE(form->statusBar(), form->StatusBar1);
  QVERIFY(!form->Form2->isVisible());
  QCOMPARE(form->OpenDialog1->objectName(), QStringLiteral("OpenDialog1"));
  QCOMPARE(form->SaveDialog1->objectName(), QStringLiteral("SaveDialog1"));
}

// One row per control. A place with width -1 means that only its top-left corner is checked.
void MainWindowTest::controlSitsAtItsPlace_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("text");
  // text defaults to empty. Rows for ScrollBar1 and the two panes leave it so, because no text
  // check applies to those kinds of control.
  const auto row = [](const char* name, QRect place, const QString& text = QString()) {
    QTest::newRow(name) << QString::fromLatin1(name) << place << text;
  };
  // Word(0) is zero in the machine's display format, so the accumulator and program counter fields
  // must start at zero.
  row("Edit1", {8, 88, 169, 27}, Word(0));
  row("Edit2", {8, 168, 169, 27}, Word(0));
  row("ScrollBar1", {416, 24, 16, 337});
  row("Memo1", {184, 24, 225, 337});
  row("Button1", {48, 240, 75, 25}, QStringLiteral("スタート"));
  row("Memo2", {440, 24, 241, 337});
  row("Button2", {48, 288, 75, 25}, QStringLiteral("ステップ"));
  row("Button3", {48, 336, 75, 25}, QStringLiteral("終了"));
  row("Button4", {520, 384, 75, 25}, QStringLiteral("アセンブル"));
  // The patch field starts with an address:value template: four digits, a colon, then sixteen
  // digits.
  row("Edit3", {192, 384, 225, 27}, QStringLiteral("0000:0000000000000000"));
  row("Button6", {40, 384, 123, 25}, QStringLiteral("メモリーの修正"));
  // Labels size themselves to their text; only their place is fixed.
  row("Label1", {48, 48, -1, -1}, QStringLiteral("アキュムレータ"));
  row("Label2", {32, 136, -1, -1}, QStringLiteral("プログラムカウンタ"));
}

void MainWindowTest::controlSitsAtItsPlace() {
  QFETCH(QString, name);
  QFETCH(QRect, place);
  QFETCH(QString, text);
  // findChild searches recursively, so a control is found even if it sits inside another container
  // under the central widget.
  auto* control = form->centralWidget()->findChild<QWidget*>(name);
  QVERIFY(control);
  // Only the label rows give a negative width, so only labels skip the size check.
  if (place.width() < 0) {
    QCOMPARE(control->pos(), place.topLeft());
  } else {
    QCOMPARE(control->geometry(), place);
  }
  // The qobject_casts choose the text check by the kind of control. A scroll bar or a plain text
  // edit matches none of them, so only its geometry is tested.
  if (auto* field = qobject_cast<QLineEdit*>(control)) QCOMPARE(field->text(), text);
  if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), text);
  if (auto* label = qobject_cast<QLabel*>(control)) {
    QCOMPARE(label->text(), text);
    // A label narrower than its size hint would clip its text.
    QVERIFY(label->width() >= label->sizeHint().width());
  }
}

void MainWindowTest::startsWithZeroedMachineAndSampleProgram() {
  // Every memory cell of the freshly made machine is zero.
  for (pelmora::Cell cell : form->Machine().Cells) QCOMPARE(cell, 0);
  // One block per shown row: sixteen rows.
  QCOMPARE(form->Memo1->document()->blockCount(), 16);
  // Row(k, 0) joins the formatted address k and a zero word with a colon. Since the scroll value
  // is 0, row k shows address k.
  for (int k = 0; k < 16; ++k) QCOMPARE(ViewRow(*form, k), Row(k, 0));
  QCOMPARE(form->StatusText(), QString());
  QCOMPARE(form->ScrollBar1->value(), 0);

  // Twelve lines, each followed by a line break: the pane's last block is
  // the empty text behind the final break.
  QCOMPARE(form->Memo2->toPlainText(),
           QString::fromStdU16String(std::u16string(pelmora::kSampleProgram))
               .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Both panes must wrap at the widget's width, move focus on Tab, stay editable, and never show a
// horizontal bar.
void MainWindowTest::panesWrapAndPassTabOn() {
  for (QPlainTextEdit* pane : {form->Memo1, form->Memo2}) {
    QCOMPARE(pane->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(pane->tabChangesFocus());
    QVERIFY(!pane->isReadOnly());
    QCOMPARE(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }
  // Memo1 has no vertical bar of its own. The memory view moves by ScrollBar1 instead.
  QCOMPARE(form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(form->Memo2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QVERIFY(!form->Edit1->isReadOnly());

  QCOMPARE(form->ScrollBar1->orientation(), Qt::Vertical);
  QCOMPARE(form->ScrollBar1->minimum(), 0);
  // 8176 is the highest first row. At that value the sixteen rows cover addresses 8176 through
  // 8191, which is what scrollingToBothEnds expects.
  QCOMPARE(form->ScrollBar1->maximum(), 8176);
  // Both steps are 1, so an arrow key and a page key each move the view by one address.
  QCOMPARE(form->ScrollBar1->singleStep(), 1);
  QCOMPARE(form->ScrollBar1->pageStep(), 1);

  // The digits of all sixteen rows lie inside the pane.
  const QRect lastRow =
      form->Memo1->cursorRect(QTextCursor(form->Memo1->document()->findBlockByNumber(15)));
  // The bottom of the digits on row 16 is its cursor rectangle's top plus the font ascent. Digits
  // have no descenders, so this is the lowest point that must fit.
  const int baseline = lastRow.top() + QFontMetrics(form->Memo1->font()).ascent();
  // cursorRect is in viewport coordinates, so the baseline is compared with the viewport's height,
  // not the pane's.
  QVERIFY2(baseline <= form->Memo1->viewport()->height(), "row 16 is cut off");
}

void MainWindowTest::menusHoldTheirItems() {
  const QList<QAction*> menus = form->menuBar()->actions();
  // Exactly three top-level menus, in this order.
  QCOMPARE(menus.size(), 3);
  QCOMPARE(menus[0]->menu(), form->File1);
  QCOMPARE(menus[1]->menu(), form->Run1);
  QCOMPARE(menus[2]->menu(), form->Help1);
  QCOMPARE(form->File1->title(), QStringLiteral("ファイル"));
  QCOMPARE(form->Run1->title(), QStringLiteral("実行"));
  QCOMPARE(form->Run1->objectName(), QStringLiteral("Run1"));
  QCOMPARE(form->Help1->title(), QStringLiteral("ヘルプ"));
  QCOMPARE(form->menuBar()->objectName(), QStringLiteral("MainMenu1"));

  // In this table an empty text marks a separator. isSeparator is checked against that.
  struct Item {
    const char* name;
    QString text;  // empty for a separator
  };
  const Item fileItems[] = {
      {"N4", QStringLiteral("新規")},    {"N5", {}},
      {"Open1", QStringLiteral("開く")}, {"OpenAssignment1", QStringLiteral("課題を開く…")},
      {"Save1", QStringLiteral("保存")}, {"N3", {}},
      {"N2", QStringLiteral("終了")}};
  const QList<QAction*> actions = form->File1->actions();
  // The counts are compared first, so the loop below cannot index past the end of fileItems.
  QCOMPARE(actions.size(), int(std::size(fileItems)));
  for (int k = 0; k < actions.size(); ++k) {
    const Item& item = fileItems[k];
    QCOMPARE(actions[k]->objectName(), QString::fromLatin1(item.name));
    QCOMPARE(actions[k]->isSeparator(), item.text.isEmpty());
    QCOMPARE(actions[k]->text(), item.text);
    // No item of the file menu has a shortcut.
    QVERIFY(actions[k]->shortcut().isEmpty());
  }
  struct RunItem {
    const char* name;
    QString text;
    QKeySequence key;
  };
  // Cycle1's empty QKeySequence requires that it has no shortcut at all.
  const RunItem runItems[] = {
      {"Assemble1", QStringLiteral("アセンブル"), QKeySequence(Qt::Key_F7)},
      {"Start1", QStringLiteral("スタート"), QKeySequence(Qt::Key_F9)},
      {"Step1", QStringLiteral("ステップ"), QKeySequence(Qt::Key_F8)},
      {"StepBack1", QStringLiteral("一つ戻る"), QKeySequence(Qt::SHIFT | Qt::Key_F8)},
      {"RunToCursor1", QStringLiteral("カーソル行まで実行"), QKeySequence(Qt::Key_F4)},
      {"SlowRun1", QStringLiteral("ゆっくり実行"), QKeySequence(Qt::CTRL | Qt::Key_F9)},
      {"Cycle1", QStringLiteral("命令サイクル"), QKeySequence()}};
  const QList<QAction*> runActions = form->Run1->actions();
  QCOMPARE(runActions.size(), int(std::size(runItems)));
  for (int k = 0; k < runActions.size(); ++k) {
    QCOMPARE(runActions[k]->objectName(), QString::fromLatin1(runItems[k].name));
    QCOMPARE(runActions[k]->text(), runItems[k].text);
    QCOMPARE(runActions[k]->shortcut(), runItems[k].key);
  }

  // The help menu holds exactly these three actions, in order. Only two of them have their text
  // and names checked here.
  QCOMPARE(form->Help1->actions(), (QList<QAction*>{form->Guide1, form->Instructions1, form->N1}));
  QCOMPARE(form->Instructions1->text(), QStringLiteral("命令の一覧"));
  QCOMPARE(form->Instructions1->objectName(), QStringLiteral("Instructions1"));
  QVERIFY(form->Instructions1->shortcut().isEmpty());
  QCOMPARE(form->N1->text(), QStringLiteral("ヴァージョン情報"));
  QCOMPARE(form->N1->objectName(), QStringLiteral("N1"));
}

void MainWindowTest::tabWalksFromEdit1ToButton6() {
  // Keyboard focus and Tab are handled only in the active window, so the test waits for activation
  // before moving focus.
  QApplication::setActiveWindow(form.get());
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  form->Edit1->setFocus();
  const QStringList expected = {"Edit1",   "Edit2",   "ScrollBar1", "Memo1", "Button1", "Memo2",
                                "Button2", "Button3", "Button4",    "Edit3", "Button6", "Edit1"};
  // The starting widget is recorded before any Tab. That makes eleven presses for twelve names.
  QStringList walked = {QApplication::focusWidget()->objectName()};
  for (int k = 1; k < expected.size(); ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    walked.append(QApplication::focusWidget()->objectName());
  }
  // The final Edit1 shows that Tab wraps around from Button6. The labels never take focus.
  QCOMPARE(walked, expected);
  // Tab moved on from both panes instead of typing into them.
  QVERIFY(!form->Memo1->toPlainText().contains(QLatin1Char('\t')));
  QVERIFY(!form->Memo2->toPlainText().contains(QLatin1Char('\t')));
}

void MainWindowTest::fontsHaveTheirPixelHeights() {
  // pixelSize gives -1 for a font sized in points, so 12 shows the font was set in pixels.
  QCOMPARE(form->Label1->font().pixelSize(), 12);
  QCOMPARE(form->Button1->font().pixelSize(), 12);
  // On failure, the face that was actually resolved is printed.
  QVERIFY2(kFormFaces.contains(ResolvedFace(form->Label1->font())),
           qPrintable(ResolvedFace(form->Label1->font())));
  // The list is typed explicitly because it mixes QLineEdit and QPlainTextEdit pointers, from
  // which no common element type would be deduced.
  for (QWidget* field : std::initializer_list<QWidget*>{form->Edit1, form->Edit2, form->Edit3,
                                                        form->Memo1, form->Memo2}) {
    QCOMPARE(field->font().pixelSize(), 19);
    QVERIFY2(kFieldFaces.contains(ResolvedFace(field->font())),
             qPrintable(ResolvedFace(field->font())));
  }
}

void MainWindowTest::fontFamilyFallsBack_data() {
  QTest::addColumn<QStringList>("installed");
  QTest::addColumn<QString>("chosen");
  // IPAGothic comes first among the installed faces, yet the preferred list's first face wins. The
  // order of the preference list decides, not the order of installation.
  QTest::newRow("first face present")
      << QStringList{"IPAGothic", "ＭＳ ゴシック"} << QStringLiteral("ＭＳ ゴシック");
  QTest::newRow("second face present")
      << QStringList{"DejaVu Sans", "IPAGothic"} << QStringLiteral("IPAGothic");
  // When no preferred face is installed, or none is installed at all, the third argument is the
  // result.
  QTest::newRow("neither present") << QStringList{"DejaVu Sans"} << QStringLiteral("System");
  QTest::newRow("nothing installed") << QStringList{} << QStringLiteral("System");
}

void MainWindowTest::fontFamilyFallsBack() {
  QFETCH(QStringList, installed);
  QFETCH(QString, chosen);
  QCOMPARE(
      pelmora::gui::ChooseFamily({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
                                 installed, QStringLiteral("System")),
      chosen);
}

void MainWindowTest::statusLineSurvivesMenuHoverAndStatusTips() {
  // Typing x into the program counter field makes Step fail, which puts an error on the status
  // line.
  TypeInto(form->Edit2, QStringLiteral("x"));
  Click(form->Button2);
  const QString message = QStringLiteral("プログラムカウンターのデータが不正です");
  QCOMPARE(form->StatusText(), message);

  // Hover over the menu bar and the items of an open menu.
  QTest::mouseMove(form->menuBar(),
                   form->menuBar()->actionGeometry(form->Help1->menuAction()).center());
  // The file menu pops up at the window's top-left corner in global coordinates. The test waits
  // for it to be exposed before moving the mouse over its items.
  form->File1->popup(form->mapToGlobal(QPoint(0, 0)));
  QVERIFY(QTest::qWaitForWindowExposed(form->File1));
  for (QAction* item : {form->N4, form->Open1, form->N2}) {
    QTest::mouseMove(form->File1, form->File1->actionGeometry(item).center());
    // Hovering makes an item active only after the events are processed, so QTRY_COMPARE polls
    // until it does. Then the status line is checked while that item is active.
    QTRY_COMPARE(form->File1->activeAction(), item);
    QCOMPARE(form->StatusText(), message);
  }
  // The menu is hidden so the events that follow go to the window.
  form->File1->hide();

  // A control with a status tip sends it up to the window when hovered.
  QStatusTipEvent tip(QStringLiteral("tip"));
  // The event is sent directly, as hovering a control with a status tip would send it.
  QApplication::sendEvent(form->Button1, &tip);
  QCOMPARE(form->StatusText(), message);
  // The tip is not shown as a temporary message on the bar.
  QCOMPARE(form->StatusBar1->currentMessage(), QString());
  // The lasting text is held in a QLabel inside the status bar. That label must still be visible
  // and still show the error.
  QLabel* line = form->StatusBar1->findChild<QLabel*>();
  QVERIFY(line && line->isVisible());
  QCOMPARE(line->text(), message);
}

// With the pane as it started, every way out closes at once, asking nothing.
void MainWindowTest::exitButtonAndMenuItemCloseTheWindow() {
  // Cancel is preset. If a question were asked, the window would stay open and the visibility
  // check below would fail.
  form->SaveQuestion1->AnswerNextWith(pelmora::gui::SaveQuestion::Answer::Cancel);
  Click(form->Button3);
  QVERIFY(!form->isVisible());

  // Assigning a new window destroys the closed one, so the menu route starts from a fresh window.
  form = ShowWindow();
  QVERIFY(form);
  form->SaveQuestion1->AnswerNextWith(pelmora::gui::SaveQuestion::Answer::Cancel);
  form->N2->trigger();
  QVERIFY(!form->isVisible());
  // The preset answer is still unused, so closing through the menu asked nothing.
  QVERIFY(form->SaveQuestion1->AnswerPending());
}

void MainWindowTest::scrollBarShowsTheFocusMark() {
  QApplication::setActiveWindow(form.get());
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  form->Edit2->setFocus();
  // Focus is in Edit2, so the scroll bar is drawn without focus.
  const QImage unfocused = form->ScrollBar1->grab().toImage();
  QTest::keyClick(form->Edit2, Qt::Key_Tab);
  // The next control after Edit2 is ScrollBar1. This is confirmed before the images are compared.
  QCOMPARE(QApplication::focusWidget(), form->ScrollBar1);
  QVERIFY2(form->ScrollBar1->grab().toImage() != unfocused, "no focus mark is drawn");
}

// The fields and panes take their spoken names from this table. The buttons speak their own
// captions.
void MainWindowTest::controlHasItsAccessibleName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("spoken");
  const auto row = [](const char* name, const QString& spoken) {
    QTest::newRow(name) << QString::fromLatin1(name) << spoken;
  };
  row("Edit1", QStringLiteral("アキュムレータ"));
  row("Edit2", QStringLiteral("プログラムカウンタ"));
  row("ScrollBar1", QStringLiteral("メモリーの表示位置"));
  row("Memo1", QStringLiteral("メモリー"));
  row("Button1", QStringLiteral("スタート"));
  row("Memo2", QStringLiteral("ソースプログラム"));
  row("Button2", QStringLiteral("ステップ"));
  row("Button3", QStringLiteral("終了"));
  row("Button4", QStringLiteral("アセンブル"));
  row("Edit3", QStringLiteral("修正する番地と値"));
  row("Button6", QStringLiteral("メモリーの修正"));
}

// What a screen reader announces for the control.
void MainWindowTest::controlHasItsAccessibleName() {
  QFETCH(QString, name);
  QFETCH(QString, spoken);
  // Here the search covers the whole window, not only its central widget.
  auto* control = form->findChild<QWidget*>(name);
  QVERIFY(control);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  QVERIFY(accessible);
  QCOMPARE(accessible->text(QAccessible::Name), spoken);
}

// QTEST_MAIN builds a QApplication and runs each private slot. The moc include supplies the
// meta-object for this Q_OBJECT class, which is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
