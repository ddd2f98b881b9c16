// The memory view's pane: an editable plain text pane that never scrolls.
// Its sixteen rows always start at its top, whatever the font's line
// spacing, so that the row of address P stays first; the wheel over it
// moves the memory view's scroll bar instead.
#pragma once

#include <QPlainTextEdit>

class QScrollBar;
class QWheelEvent;

namespace pelmora::gui {

class MemoryPane : public QPlainTextEdit {
  Q_OBJECT

 public:
  // Rows the view moves for one notch of the wheel.
  static constexpr int kRowsPerNotch = 3;

  explicit MemoryPane(QWidget* parent);

  // The scroll bar that the wheel over the pane moves; none by default.
  void SetViewScrollBar(QScrollBar* bar) { viewBar_ = bar; }

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  void KeepRangeEmpty();

  QScrollBar* viewBar_ = nullptr;
  int wheelRemainder_ = 0;  // a touchpad's part of a notch, kept for the next
};

}  // namespace pelmora::gui
