// The source pane's marks on characters that look like others, the arrow
// beside a wrapped row in the gutter, and the status line's hint after an
// assembly error, as the window draws and shows them.
#include <QLabel>
#include <QTest>
#include <QTextLayout>

#include "gui/source_pane.h"
#include "main_window_driver.h"
#include "pixel_contrast.h"

using namespace pelmora::gui_test;

namespace {

// The viewport's rectangle of the characters from `start` to `end` of a line.
QRect CharactersRect(const QPlainTextEdit& pane, int line, int start, int end) {
  const QTextBlock block = pane.document()->findBlockByNumber(line);
  QTextCursor from(block);
  from.setPosition(block.position() + start);
  QTextCursor to(block);
  to.setPosition(block.position() + end);
  const QRect left = pane.cursorRect(from);
  return QRect(QPoint(left.left(), left.top()), QPoint(pane.cursorRect(to).left(), left.bottom()));
}

// The pixels that the marks change in the rectangle, and how many of them
// stand at the contrast on the pane's base.
struct MarkPixels {
  int changed = 0;
  int visible = 0;
};

MarkPixels PixelsOfMarks(const QImage& on, const QImage& off, const QRect& area, QRgb base,
                         double contrast) {
  MarkPixels pixels;
  const QRect inside = area.adjusted(-1, -1, 1, 1).intersected(on.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (on.pixel(x, y) == off.pixel(x, y)) continue;
      ++pixels.changed;
      if (Contrast(on.pixel(x, y), base) >= contrast) ++pixels.visible;
    }
  }
  return pixels;
}

// The pane drawn with its marks and without.
std::pair<QImage, QImage> DrawnWithAndWithoutMarks(pelmora::gui::SourcePane* pane) {
  pane->SetCharacterMarksShown(true);
  QApplication::processEvents();
  const QImage on = pane->viewport()->grab().toImage();
  pane->SetCharacterMarksShown(false);
  QApplication::processEvents();
  const QImage off = pane->viewport()->grab().toImage();
  pane->SetCharacterMarksShown(true);
  return {on, off};
}

}  // namespace

class SourceMarksTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    form = ShowWindow();
    QVERIFY(form);
  }
  void cleanup() { form.reset(); }

  void marksStandOnTheLookAlikes_data();
  void marksStandOnTheLookAlikes();
  void wrappedRowsHaveAnArrowInTheGutter();
  void statusLineTellsWhyInItsTooltip();

 private:
  std::unique_ptr<TForm1> form;
};

// A box around each full-width run and an arrow on the tab, and nothing
// elsewhere: the text and its places stay as they are. In the window's
// palette and in a high-contrast one, the marks stand at 3:1 on the base.
void SourceMarksTest::marksStandOnTheLookAlikes_data() {
  QTest::addColumn<bool>("highContrast");
  QTest::newRow("the window's palette") << false;
  QTest::newRow("white on black") << true;
}

void SourceMarksTest::marksStandOnTheLookAlikes() {
  QFETCH(bool, highContrast);
  pelmora::gui::SourcePane* pane = form->SourcePane();
  if (highContrast) {
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::AlternateBase, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0, 255, 255));
    pane->setPalette(palette);
  }
  const QString text = QStringLiteral("Ｓｕｍ 0\nA\t5\n    add　B\nX ５\n    stop\n");
  pane->setPlainText(text);
  QCOMPARE(pane->CharacterMarksShown(), true);  // on at first
  const auto [on, off] = DrawnWithAndWithoutMarks(pane);
  QCOMPARE(pane->toPlainText(), text);

  const QRgb base = pane->palette().color(QPalette::Base).rgb();
  struct Mark {
    const char* what;
    int line, start, end;
  };
  const Mark marks[] = {{"full-width letters", 0, 0, 3},
                        {"a tab", 1, 1, 2},
                        {"a full-width space", 2, 7, 8},
                        {"a full-width digit", 3, 2, 3}};
  QRegion marked;
  for (const Mark& mark : marks) {
    const QRect area = CharactersRect(*pane, mark.line, mark.start, mark.end);
    marked += area.adjusted(-1, -1, 1, 1);
    const MarkPixels pixels = PixelsOfMarks(on, off, area, base, 3.0);
    QVERIFY2(pixels.changed > 0, mark.what);
    QVERIFY2(pixels.visible > 0, mark.what);
  }
  // Nothing changes outside the marked characters: not the label's value,
  // not the line without any.
  for (int y = 0; y < on.height(); ++y) {
    for (int x = 0; x < on.width(); ++x) {
      if (!marked.contains(QPoint(x, y)) && on.pixel(x, y) != off.pixel(x, y)) {
        QFAIL(qPrintable(QStringLiteral("a mark at %1, %2").arg(x).arg(y)));
      }
    }
  }
}

// Each row that a line wraps onto has an arrow where its number would be;
// the line's own number stands beside its first row.
void SourceMarksTest::wrappedRowsHaveAnArrowInTheGutter() {
  pelmora::gui::SourcePane* pane = form->SourcePane();
  const auto gutterRowInk = [&](int row) {
    QApplication::processEvents();
    const QImage gutter = pane->grab().toImage().copy(pane->Gutter()->geometry());
    const QTextBlock block = pane->document()->firstBlock();
    const int top = pane->cursorRect(QTextCursor(block)).top();
    const int height = pane->fontMetrics().height();
    const QRgb ground = pane->palette().color(QPalette::AlternateBase).rgb();
    int ink = 0;
    for (int y = top + row * height + 1; y < top + (row + 1) * height - 1; ++y) {
      for (int x = 0; x < gutter.width(); ++x) ink += gutter.pixel(x, y) != ground;
    }
    return ink;
  };
  pane->setPlainText(QStringLiteral("A   1 and a long tail that wraps in the pane"));
  QVERIFY(pane->document()->firstBlock().layout()->lineCount() > 1);
  QVERIFY(gutterRowInk(0) > 0);
  QVERIFY(gutterRowInk(1) > 0);
  pane->setPlainText(QStringLiteral("A   1"));
  QVERIFY(gutterRowInk(0) > 0);
  QCOMPARE(gutterRowInk(1), 0);
}

// The status line's message is the assembler's, word for word; its tooltip
// and accessible description say why, until another message replaces it.
void SourceMarksTest::statusLineTellsWhyInItsTooltip() {
  const auto* line = form->findChild<QLabel*>(QStringLiteral("StatusLine"));
  QVERIFY(line);
  const QStringList model = {QStringLiteral("    load A"),    QStringLiteral("    add B"),
                             QStringLiteral("    store Sum"), QStringLiteral("    stop"),
                             QStringLiteral("A 0"),           QStringLiteral("B 0")};
  TypeLines(form->Memo2, model + QStringList{QStringLiteral("Ｓｕｍ 0")});
  Click(form->Button4);
  QCOMPARE(form->StatusText(), QStringLiteral("Sumはありません : 2"));
  const QString hint = QStringLiteral("「Ｓｕｍ」は全角文字です。半角の Sum と書いてください");
  QCOMPARE(line->toolTip(), hint);
  QCOMPARE(line->accessibleDescription(), hint);

  TypeLines(form->Memo2, model + QStringList{QStringLiteral("Sum 0")});
  Click(form->Button4);
  QCOMPARE(form->StatusText(), QString());
  QCOMPARE(line->toolTip(), QString());
  QCOMPARE(line->accessibleDescription(), QString());
}

QTEST_MAIN(SourceMarksTest)
#include "source_marks_test.moc"
