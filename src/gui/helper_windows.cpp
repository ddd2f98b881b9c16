/*
 * Works out where a helper window opens. It turns the main window's frame, its buttons, the
 * screen's free area and each helper's sizes into a plan for the core's PlaceHelper, then turns
 * the frame it returns back into a widget size and position. The frame margins are measured on the
 * main window and used for the helpers too. The sizes and the entries for open helpers are indexed
 * in the order Helpers gives, which the plan's Which and Open refer to. ShowHelper uses the place
 * only for a hidden helper; one already shown stays where it is.
 */
#include "gui/helper_windows.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "core/session/helper_placement.h"
#include "gui/UPelmora.h"
#include "gui/assignment_window.h"
#include "gui/cycle_view.h"
#include "gui/instruction_list.h"

namespace pelmora::gui {
namespace {

PlacementRect ToPlacement(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Where the window manager's frame lies around a window: as around the
// main window, whose frame is known once it is shown.
QMargins FrameMargins(const TForm1& form) {
  // Each margin is the gap between the frame and the client area on that side. For example, a 30
  // px title bar gives a top margin of 30.
  const QRect frame = form.frameGeometry();
  const QRect inner = form.geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

QSize Grown(QSize size, const QMargins& margins) { return size.grownBy(margins); }

// The helpers in the order the plan holds them.
std::vector<const QWidget*> Helpers(const TForm1& form) {
  return {form.CycleView1, form.AssignmentWindow1, form.FormInstructions};
}

// How far up from a helper's frame's bottom its buttons reach.
int ButtonBandOf(const QWidget* helper, const QMargins& margins) {
  // Starts at the helper's height, so a helper without buttons gives only the bottom margin.
  // Example: height 400, topmost button at 360 and bottom margin 8 give a band of 48.
  int top = helper->height();
  for (const QPushButton* button : helper->findChildren<QPushButton*>()) {
    top = std::min(top, button->mapTo(helper, QPoint(0, 0)).y());
  }
  return helper->height() - top + margins.bottom();
}

HelperSize SizeOf(std::size_t index, const QWidget* helper, const QMargins& margins) {
  QSize own;
  QSize least;
  int band = 44 + margins.bottom();  // one row of buttons with the layout's margin
  switch (index) {
    case 0:
      own = helper->sizeHint();
      least = helper->minimumSizeHint();
      break;
    case 1:
      own = kAssignmentWindowSize;
      least = kAssignmentWindowLeastSize;
      break;
    default:
      own = kInstructionListSize;
      least = kInstructionListLeastSize;
      break;
  }
  // A helper that is shown has its band measured from its actual buttons in place of the estimate.
  if (helper != nullptr && helper->isVisible()) band = ButtonBandOf(helper, margins);
  own = Grown(own, margins);
  // The least size is first capped at the own size, so it never exceeds it, and then both grow by
  // the frame margins into frame sizes.
  least = Grown(least.boundedTo(own), margins);
  return {own.width(), own.height(), least.width(), least.height(), band};
}

// The buttons of a helper on the screen, as one rectangle.
PlacementRect ButtonsOnScreen(const QWidget* helper) {
  QRect all;
  for (const QPushButton* button : helper->findChildren<QPushButton*>()) {
    // Hidden buttons are left out; with none visible the united rectangle stays empty.
    if (button->isVisible()) all |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
  }
  return ToPlacement(all);
}

}  // namespace

QRect HelperPlace(const TForm1& form, const QWidget* helper) {
  const QMargins margins = FrameMargins(form);
  HelperPlacement placement;
  // Uses the primary screen when the main window has no screen yet.
  const QScreen* screen =
      form.screen() != nullptr ? form.screen() : QGuiApplication::primaryScreen();
  placement.Area = ToPlacement(screen->availableGeometry());
  placement.Main = ToPlacement(form.frameGeometry());
  for (const QPushButton* button :
       {form.Button1, form.Button2, form.Button3, form.Button4, form.Button6}) {
    placement.MainButtons.push_back(
        ToPlacement(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
  }
  const std::vector<const QWidget*> helpers = Helpers(form);
  for (std::size_t k = 0; k < helpers.size(); ++k) {
    placement.Helpers.push_back(SizeOf(k, helpers[k], margins));
    // The helper being placed is recorded by its index and is never counted among the open helpers
    // that it must avoid.
    if (helpers[k] == helper) {
      placement.Which = k;
    } else if (helpers[k] != nullptr && helpers[k]->isVisible()) {
      placement.Open.push_back(
          {ToPlacement(helpers[k]->frameGeometry()), ButtonsOnScreen(helpers[k]), k});
    }
  }
  const PlacementRect frame = PlaceHelper(placement);
  return {frame.X, frame.Y, frame.Width, frame.Height};
}

void ShowHelper(TForm1& form, QWidget* helper) {
  if (!helper->isVisible()) {
    const QRect frame = HelperPlace(form, helper);
    // The place is a frame, so the margins are taken off for the widget's own size. move takes the
    // frame's top left, since a top-level widget's position includes its frame.
    helper->resize(frame.size().shrunkBy(FrameMargins(form)));
    helper->move(frame.topLeft());
  }
  helper->show();
  helper->raise();
  helper->activateWindow();
}

}  // namespace pelmora::gui
