// The main window's helper windows (命令サイクル, 課題, 命令の一覧): shown
// beside it, below it or over it, as the core's placement rule gives their
// first place on the main window's screen.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;
class TForm1;

namespace pelmora::gui {

// The 課題 window's and the instruction list's own sizes and the least their
// contents allow; the cycle view's come from its layout.
inline constexpr QSize kAssignmentWindowSize{600, 480};
inline constexpr QSize kAssignmentWindowLeastSize{440, 300};
inline constexpr QSize kInstructionListSize{600, 560};
inline constexpr QSize kInstructionListLeastSize{400, 220};

// Shows the helper and brings it forward; a helper that was hidden opens at
// the place the rule gives it among the helpers open now.
void ShowHelper(TForm1& form, QWidget* helper);

// That place, as a frame on the screen.
QRect HelperPlace(const TForm1& form, const QWidget* helper);

}  // namespace pelmora::gui
