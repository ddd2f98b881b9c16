// The main window's aids beside its described behaviour: the tooltips of
// the accumulator, the program counter and each memory row, and their
// values in the controls' accessible descriptions.
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>
#include <functional>

#include "core/session/view_aids.h"
#include "gui/UPelmora.h"
#include "gui/pane_text.h"

namespace {

// Shows a control's tooltip, worked out when it is asked for.
class ToolTipFilter : public QObject {
 public:
  ToolTipFilter(QObject* parent, std::function<QString(const QWidget*, QPoint)> tip)
      : QObject(parent), tip_(std::move(tip)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = tip_(widget, help->pos());
    if (text.isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), text, widget);
    }
    return true;
  }

 private:
  std::function<QString(const QWidget*, QPoint)> tip_;
};

}  // namespace

pelmora::WordMarks TForm1::WordMarksNow() const {
  return session_.MarksOfWords(Edit2->text().toStdU16String());
}

void TForm1::BuildToolTips() {
  auto* filter = new ToolTipFilter(
      this, [this](const QWidget* control, QPoint point) { return ToolTipAt(control, point); });
  for (QWidget* control :
       {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), Memo1->viewport()}) {
    control->installEventFilter(filter);
  }
  // The caret's row is read as the caret moves, and the fields as they change.
  connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, &TForm1::UpdateDescriptions);
  connect(Edit1, &QLineEdit::textChanged, this, &TForm1::UpdateDescriptions);
}

// A screen reader finds in each description what the tooltip shows.
void TForm1::UpdateDescriptions() {
  using pelmora::gui::ToQString;
  const std::u16string programCounter = Edit2->text().toStdU16String();
  Edit1->setAccessibleDescription(ToQString(session_.AccumulatorTip()));
  Edit2->setAccessibleDescription(ToQString(session_.ProgramCounterTip(programCounter)));
  const int caretRow = Memo1->textCursor().blockNumber();
  Memo1->setAccessibleDescription(ToQString(session_.MemoryDescription(programCounter, caretRow)));
}

QString TForm1::ToolTipAt(const QWidget* control, QPoint point) const {
  using pelmora::gui::ToQString;
  if (control == Edit1) return ToQString(session_.AccumulatorTip());
  if (control == Edit2)
    return ToQString(session_.ProgramCounterTip(Edit2->text().toStdU16String()));
  if (control == Memo1 || control == Memo1->viewport()) {
    // The row under the point, whatever its text now shows.
    return ToQString(session_.MemoryRowTip(Memo1->cursorForPosition(point).blockNumber()));
  }
  return QString();
}
