#include "gui/source_pane.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include "core/text/number_text.h"

namespace pelmora::gui {
namespace {

constexpr int kGutterPadding = 3;  // each side of the digits

QColor Blend(const QColor& mark, const QColor& base, double share) {
  return QColor::fromRgbF(static_cast<float>(mark.redF() * share + base.redF() * (1 - share)),
                          static_cast<float>(mark.greenF() * share + base.greenF() * (1 - share)),
                          static_cast<float>(mark.blueF() * share + base.blueF() * (1 - share)));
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

QColor ErrorLineColor(const QPalette& palette) {
  return Blend(QColor(0xE0, 0x30, 0x30), palette.color(QPalette::Base), 0.4);
}

QList<QTextEdit::ExtraSelection> LineMark(const QPlainTextEdit& pane, int line,
                                          const QColor& colour) {
  QTextEdit::ExtraSelection mark;
  mark.format.setBackground(colour);
  mark.format.setProperty(QTextFormat::FullWidthSelection, true);
  // A cursor without a selection marks its whole row, so a wrapped line
  // gets one mark for each of its rows.
  QList<QTextEdit::ExtraSelection> marks;
  const QTextBlock block = pane.document()->findBlockByNumber(line);
  if (!block.isValid()) return marks;  // a line the text no longer has
  const QTextLayout* layout = block.layout();
  const int laidOut = layout != nullptr ? layout->lineCount() : 0;
  for (int row = 0; row < std::max(1, laidOut); ++row) {
    const int start = row < laidOut ? layout->lineAt(row).textStart() : 0;
    mark.cursor = QTextCursor(block);
    mark.cursor.setPosition(block.position() + start);
    marks.append(mark);
  }
  return marks;
}

SourcePane::SourcePane(QWidget* parent) : QPlainTextEdit(parent), gutter_(new GutterWidget(this)) {
  connect(this, &QPlainTextEdit::blockCountChanged, this, &SourcePane::UpdateGutterWidth);
  connect(this, &QPlainTextEdit::updateRequest, this, &SourcePane::UpdateGutter);
  UpdateGutterWidth();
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
      painter.setPen(palette().color(marked ? QPalette::Text : QPalette::PlaceholderText));
      // One number per line, beside its first row.
      painter.drawText(0, top, width, rowHeight, Qt::AlignRight | Qt::AlignVCenter,
                       GutterText(line));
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

void SourcePane::ApplyMarks() {
  QList<QTextEdit::ExtraSelection> marks;
  if (nextLine_) marks += LineMark(*this, *nextLine_, NextInstructionColor(palette()));
  if (errorLine_) marks += LineMark(*this, *errorLine_, ErrorLineColor(palette()));
  setExtraSelections(marks);
  gutter_->update();
}

}  // namespace pelmora::gui
