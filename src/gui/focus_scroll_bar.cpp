#include "gui/focus_scroll_bar.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace pelmora::gui {

FocusScrollBar::FocusScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void FocusScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  // Inside the arrows' frames, so that the mark stays within the bar.
  focus.rect = rect().adjusted(2, 2, -2, -2);
  focus.backgroundColor = palette().color(QPalette::Window);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

}  // namespace pelmora::gui
