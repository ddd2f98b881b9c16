// A scroll bar that shows the focus mark when it has the keyboard focus, as
// the buttons and fields do; the toolkit's styles draw none on scroll bars.
#pragma once

#include <QScrollBar>

namespace pelmora::gui {

class FocusScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  FocusScrollBar(Qt::Orientation orientation, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pelmora::gui
