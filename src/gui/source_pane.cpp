#include "gui/source_pane.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/text/character_marks.h"
#include "core/text/number_text.h"

namespace pelmora::gui {
namespace {

constexpr int kGutterPadding = 3;  // each side of the digits

QString MarkText(std::u16string_view mark) {
  return QString::fromStdU16String(std::u16string(mark));
}

QColor Blend(const QColor& mark, const QColor& base, double share) {
  return QColor::fromRgbF(static_cast<float>(mark.redF() * share + base.redF() * (1 - share)),
                          static_cast<float>(mark.greenF() * share + base.greenF() * (1 - share)),
                          static_cast<float>(mark.blueF() * share + base.blueF() * (1 - share)));
}

// Relative luminance of a colour as WCAG 2 defines it.
double Luminance(const QColor& colour) {
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double first = Luminance(a);
  const double second = Luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// Normal text needs 4.5:1; a little more keeps rounding to 8-bit pixels
// on the right side.
constexpr double kReadableContrast = 4.6;
// Marks that are no text need 3:1.
constexpr double kVisibleContrast = 3.1;

// The softest blend of the text into the ground that has the contrast.
QColor SoftenedText(const QPalette& palette, QPalette::ColorRole ground, double from,
                    double contrast) {
  const QColor text = palette.color(QPalette::Text);
  const QColor under = palette.color(ground);
  for (double share = from; share < 1.0; share += 0.05) {
    const QColor colour = Blend(text, under, share);
    if (Contrast(colour, under) >= contrast) return colour;
  }
  return text;
}

// The rows of a block's layout that lie between the heights, in its own
// coordinates: the first index and one past the last. Found by halving, so
// that a line of 50000 rows costs no more than a short one.
std::pair<int, int> RowsBetween(const QTextLayout& layout, qreal top, qreal bottom) {
  int low = 0;
  int high = layout.lineCount();
  while (low < high) {
    const int middle = (low + high) / 2;
    const QTextLine row = layout.lineAt(middle);
    if (row.y() + row.height() < top) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  int end = low;
  while (end < layout.lineCount() && layout.lineAt(end).y() <= bottom) ++end;
  return {low, end};
}

// The text of one row of a block, without copying the rest of the block.
QString RowText(const QTextBlock& block, const QTextLine& row) {
  QTextCursor cursor(block);
  cursor.setPosition(block.position() + row.textStart());
  cursor.setPosition(block.position() + row.textStart() + row.textLength(),
                     QTextCursor::KeepAnchor);
  return cursor.selectedText();
}

// A thin arrow, drawn as lines, at the left of the tab's room: the pane's
// font need not have the arrow's glyph, and lines cost less to draw.
void PaintTabArrow(QPainter& painter, const QRectF& room) {
  const qreal height = room.height();
  const qreal length = std::min(room.width() - 2, height * 0.8);
  if (length < 3) return;
  const qreal y = std::round(room.center().y()) + 0.5;
  const qreal left = std::round(room.left()) + 1.5;
  const qreal tip = left + length;
  const qreal head = std::max<qreal>(2, height * 0.2);
  painter.drawLine(QPointF(left, y), QPointF(tip, y));
  painter.drawLine(QPointF(tip - head, y - head), QPointF(tip, y));
  painter.drawLine(QPointF(tip - head, y + head), QPointF(tip, y));
}

// Boxes around full-width characters and an arrow on each tab of one row,
// whose top left stands at `origin`.
void PaintRowMarks(QPainter& painter, const QTextBlock& block, const QTextLine& row,
                   QPointF origin) {
  const QString text = RowText(block, row);
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
  for (const pelmora::CharacterMark& mark : pelmora::CharacterMarksOf(units)) {
    const int start = row.textStart() + static_cast<int>(mark.Start);
    const qreal left = origin.x() + row.cursorToX(start);
    const qreal right = origin.x() + row.cursorToX(start + static_cast<int>(mark.Length));
    const QRectF place(left, origin.y(), right - left, row.height());
    if (mark.Kind == pelmora::CharacterMarkKind::Tab) {
      PaintTabArrow(painter, place);
    } else {
      painter.drawRect(place.adjusted(0.5, 0.5, -0.5, -0.5));
    }
  }
}

}  // namespace

class GutterWidget : public QWidget {
 public:
  explicit GutterWidget(SourcePane* pane) : QWidget(pane), pane_(pane) {
    setObjectName(QStringLiteral("Memo2Gutter"));
  }
  QSize sizeHint() const override { return {pane_->GutterWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { pane_->PaintGutter(event); }

 private:
  SourcePane* pane_;
};

QColor NextInstructionColor(const QPalette& palette) {
  return Blend(palette.color(QPalette::Highlight), palette.color(QPalette::Base), 0.35);
}

QColor GutterNumberColor(const QPalette& palette) {
  // Quieter than the text, with no less text colour than reads well.
  return SoftenedText(palette, QPalette::AlternateBase, 0.6, kReadableContrast);
}

QColor CharacterMarkColor(const QPalette& palette) {
  return SoftenedText(palette, QPalette::Base, 0.3, kVisibleContrast);
}

QColor ErrorLineColor(const QPalette& palette) {
  return Blend(QColor(0xE0, 0x30, 0x30), palette.color(QPalette::Base), 0.4);
}

QColor OperandWordColor(const QPalette& palette) {
  return Blend(QColor(0x20, 0xA0, 0x50), palette.color(QPalette::Base), 0.35);
}

QColor StoredWordColor(const QPalette& palette) {
  return Blend(QColor(0xE8, 0xA0, 0x10), palette.color(QPalette::Base), 0.45);
}

QList<QTextEdit::ExtraSelection> LineMark(const QPlainTextEdit& pane, int line,
                                          const QColor& colour) {
  QTextEdit::ExtraSelection mark;
  mark.format.setBackground(colour);
  mark.format.setProperty(QTextFormat::FullWidthSelection, true);
  QList<QTextEdit::ExtraSelection> marks;
  const QTextBlock block = pane.document()->findBlockByNumber(line);
  if (!block.isValid()) return marks;  // a line the text no longer has
  // Two marks however many rows the line wraps onto, so that a long line
  // costs no more to mark than a short one: the rows above the last as one
  // selection, which is painted full width, and the last row as a cursor
  // without a selection, which marks its whole row.
  const QTextLayout* layout = block.layout();
  const int rows = layout != nullptr ? layout->lineCount() : 0;
  const int lastRowStart = rows > 1 ? layout->lineAt(rows - 1).textStart() : 0;
  if (lastRowStart > 0) {
    mark.cursor = QTextCursor(block);
    mark.cursor.setPosition(block.position() + lastRowStart, QTextCursor::KeepAnchor);
    marks.append(mark);
  }
  mark.cursor = QTextCursor(block);
  mark.cursor.setPosition(block.position() + lastRowStart);
  marks.append(mark);
  return marks;
}

SourcePane::SourcePane(QWidget* parent) : QPlainTextEdit(parent), gutter_(new GutterWidget(this)) {
  connect(this, &QPlainTextEdit::blockCountChanged, this, &SourcePane::UpdateGutterWidth);
  connect(this, &QPlainTextEdit::updateRequest, this, &SourcePane::UpdateGutter);
  // The document reports a change before it lays the new text out, so the
  // wrap mode is right for the text's first layout.
  connect(document(), &QTextDocument::contentsChange, this, &SourcePane::FollowLongWords);
  UpdateGutterWidth();
}

bool SourcePane::HasLongWord() const {
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block.length() <= kLongestWordWrapped) continue;
    int run = 0;
    for (const QChar c : block.text()) {
      run = c.isSpace() ? 0 : run + 1;
      if (run > kLongestWordWrapped) return true;
    }
  }
  return false;
}

// The toolkit's wrapping at word boundaries takes time that grows with the
// square of a word's length, minutes for a line of 1 MB without a space;
// breaking anywhere is linear. So the pane breaks anywhere while its text
// holds such a word, which is broken across rows in either mode.
// Word boundaries come back only once the change is complete: replacing
// the text first empties the document, and the toolkit lays the new text
// out before it reports the insertion.
void SourcePane::FollowLongWords() {
  if (HasLongWord()) {
    SetWrapMode(QTextOption::WrapAnywhere);
  } else if (wordWrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere) {
    QTimer::singleShot(0, this, [this] {
      if (!HasLongWord()) SetWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    });
  }
}

void SourcePane::SetWrapMode(QTextOption::WrapMode mode) {
  if (wordWrapMode() == mode) return;
  setWordWrapMode(mode);
  ApplyMarks();  // the marked lines' rows wrap anew
}

int SourcePane::LineCount() const {
  const QTextDocument* doc = document();
  const int blocks = doc->blockCount();
  return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

// A line's address as the memory view and the assembler's messages show it.
QString SourcePane::GutterText(int line) {
  return QString::fromStdString(pelmora::FormatAddress(line));
}

int SourcePane::GutterWidth() const {
  const int digits = static_cast<int>(GutterText(std::max(0, LineCount() - 1)).size());
  return fontMetrics().horizontalAdvance(QLatin1Char('0')) * digits + 2 * kGutterPadding;
}

void SourcePane::UpdateGutterWidth() {
  setViewportMargins(GutterWidth(), 0, 0, 0);
  ApplyMarks();  // the rows of a marked line may wrap anew
}

void SourcePane::UpdateGutter(const QRect& rect, int dy) {
  if (dy != 0) {
    gutter_->scroll(0, dy);
  } else {
    gutter_->update(0, rect.y(), gutter_->width(), rect.height());
  }
  // An empty last block that gains text becomes a numbered line.
  if (viewportMargins().left() != GutterWidth()) UpdateGutterWidth();
}

void SourcePane::SetCharacterMarksShown(bool shown) {
  characterMarksShown_ = shown;
  viewport()->update();
}

void SourcePane::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  if (characterMarksShown_) PaintCharacterMarks(event->rect());
}

// Only the rows on view are looked at, so that a key costs the same at 8192
// lines as at ten.
void SourcePane::PaintCharacterMarks(const QRect& area) {
  QPainter painter(viewport());
  painter.setFont(font());
  painter.setPen(CharacterMarkColor(palette()));
  painter.setBrush(Qt::NoBrush);
  const QPointF offset = contentOffset();
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    const QRectF place = blockBoundingGeometry(block).translated(offset);
    if (place.top() > area.bottom()) break;
    const QTextLayout* layout = block.layout();
    if (!block.isVisible() || layout == nullptr || place.bottom() < area.top()) continue;
    const auto [first, end] =
        RowsBetween(*layout, area.top() - place.top(), area.bottom() - place.top());
    for (int k = first; k < end; ++k) {
      const QTextLine row = layout->lineAt(k);
      PaintRowMarks(painter, block, row, place.topLeft() + QPointF(0, row.y()));
    }
  }
}

void SourcePane::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  gutter_->setGeometry(area.left(), area.top(), GutterWidth(), area.height());
}

void SourcePane::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateGutterWidth();
  if (event->type() == QEvent::PaletteChange) ApplyMarks();
}

void SourcePane::PaintGutter(QPaintEvent* event) {
  QPainter painter(gutter_);
  painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
  painter.setFont(font());
  const int lines = LineCount();
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  const int width = gutter_->width() - kGutterPadding;
  const int rowHeight = fontMetrics().height();
  while (block.isValid() && top <= event->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    const int line = block.blockNumber();
    if (block.isVisible() && line < lines && top + height >= event->rect().top()) {
      const bool marked = line == nextLine_ || line == errorLine_;
      painter.setPen(marked ? palette().color(QPalette::Text) : GutterNumberColor(palette()));
      // One number per line, beside its first row, and an arrow beside
      // each row it wraps onto, so that a wrapped row reads as no line.
      painter.drawText(0, top, width, rowHeight, Qt::AlignRight | Qt::AlignVCenter,
                       GutterText(line));
      painter.setPen(GutterNumberColor(palette()));
      const QTextLayout* layout = block.layout();
      const auto [first, end] =
          RowsBetween(*layout, event->rect().top() - top, event->rect().bottom() - top);
      for (int k = std::max(first, 1); k < end; ++k) {
        const QTextLine row = layout->lineAt(k);
        painter.drawText(QRectF(0, top + row.y(), width, row.height()),
                         Qt::AlignRight | Qt::AlignVCenter, MarkText(pelmora::kWrappedRowMark));
      }
    }
    top += height;
    block = block.next();
  }
}

void SourcePane::SetMarks(std::optional<int> nextLine, std::optional<int> errorLine) {
  // Applied even when the lines stay: a new text of the pane leaves the
  // old marks' cursors behind.
  nextLine_ = nextLine;
  errorLine_ = errorLine;
  ApplyMarks();
}

void SourcePane::SetOperandMark(std::optional<int> line) { operandLine_ = line; }

void SourcePane::KeepLineVisible(int line) {
  const QTextBlock block = document()->findBlockByNumber(line);
  if (!block.isValid() || !block.isVisible()) return;
  const QRectF place = blockBoundingGeometry(block).translated(contentOffset());
  if (place.top() >= 0 && place.bottom() <= viewport()->height()) return;
  // The scroll bar counts rows; two rows above the line keep its context.
  constexpr int kRowsAbove = 2;
  verticalScrollBar()->setValue(std::max(0, block.firstLineNumber() - kRowsAbove));
}

void SourcePane::ApplyMarks() {
  QList<QTextEdit::ExtraSelection> marks;
  if (nextLine_) marks += LineMark(*this, *nextLine_, NextInstructionColor(palette()));
  if (errorLine_) marks += LineMark(*this, *errorLine_, ErrorLineColor(palette()));
  if (operandLine_) marks += LineMark(*this, *operandLine_, OperandWordColor(palette()));
  setExtraSelections(marks);
  gutter_->update();
}

}  // namespace pelmora::gui
