#include "gui/memory_pane.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace pelmora::gui {
namespace {

constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;  // 120, one notch

}  // namespace

MemoryPane::MemoryPane(QWidget* parent) : QPlainTextEdit(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The pane lays out its own scroll range after every change of text,
  // size or font; a range of 0 leaves nothing to scroll to, so a click on
  // the last row, Ctrl+End or Down at the end cannot move the rows.
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &MemoryPane::KeepRangeEmpty);
  KeepRangeEmpty();
}

void MemoryPane::KeepRangeEmpty() {
  QScrollBar* bar = verticalScrollBar();
  if (bar->minimum() != 0 || bar->maximum() != 0) bar->setRange(0, 0);
}

void MemoryPane::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (viewBar_ == nullptr) return;
  wheelRemainder_ += event->angleDelta().y();
  const int notches = wheelRemainder_ / kNotch;
  wheelRemainder_ %= kNotch;
  // Turning the wheel away from the user shows lower addresses.
  if (notches != 0) viewBar_->setValue(viewBar_->value() - notches * kRowsPerNotch);
}

}  // namespace pelmora::gui
