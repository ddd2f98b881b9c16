// Where a helper window (命令サイクル, 課題, 命令の一覧) first opens: wholly
// within the screen's available area; beside the main window where there is
// room, else below it, else over it; made smaller, down to what its contents
// allow, before it covers the main window; never over another helper's
// buttons, nor with its own buttons under another helper; and over the main
// window's buttons only where nothing else fits. Where the main window has
// panes to keep clear (the page's source pane and memory view), a helper
// covers them only where nothing else fits, and goes off the part of the
// area on view (below the page's window, where the page scrolls) before it
// does; it is never taller than that part, so that all of it can be on view
// at once. On a screen the helpers are planned
// together, so that whichever opens first leaves room for the others. Pure
// geometry in screen pixels, so that the window and the page's panels place
// by one rule.
#pragma once

#include <cstddef>
#include <vector>

namespace pelmora {

struct PlacementRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  int Right() const { return X + Width; }  // one past the last column
  int Bottom() const { return Y + Height; }
  bool Intersects(const PlacementRect& other) const;
  bool Contains(const PlacementRect& other) const;
  bool operator==(const PlacementRect&) const = default;
};

// A helper's frame at its own size and at the least its contents allow,
// and how far up from its frame's bottom its buttons reach.
struct HelperSize {
  int Width = 0;
  int Height = 0;
  int MinWidth = 0;
  int MinHeight = 0;
  int ButtonBand = 0;
};

// A helper on the screen: its frame, its buttons, and which of the
// helpers it is (an index into HelperPlacement::Helpers).
struct OpenHelper {
  PlacementRect Frame;
  PlacementRect Buttons;
  std::size_t Which = 0;
};

struct HelperPlacement {
  PlacementRect Area;                      // the screen's available area
  PlacementRect Main;                      // the main window's frame
  std::vector<PlacementRect> MainButtons;  // left clear where anything else fits
  std::vector<PlacementRect> MainPanes;    // left clear where the buttons allow
  // The part of Area on view; empty when all of it is (a screen). A page
  // passes its viewport here and, as Area, its width down to as far as the
  // page may grow.
  PlacementRect View;
  std::vector<HelperSize> Helpers;  // every helper the window has
  std::size_t Which = 0;            // the one to place
  std::vector<OpenHelper> Open;     // the other helpers on the screen now
  int Gap = 8;                      // between the main window and a helper beside or below it
  // Whether a helper's place leaves room for the helpers not open yet (the
  // window's screen), or is only the best among those open (the page,
  // whose viewport seldom has room for all three).
  bool PlanTogether = true;
};

// The new helper's frame: its place in the plan of all the helpers
// together, unless the helpers open now make that place cover buttons; then
// the best place among them. Where even its least size does not fit the
// area, it takes the area's size at the area's corner.
PlacementRect PlaceHelper(const HelperPlacement& placement);

// The plan: the helpers placed one after another, in the order that covers
// the fewest buttons and the least of one another and of the main window.
std::vector<PlacementRect> PlanHelpers(const HelperPlacement& placement);

// A helper's buttons in a frame: the band of ButtonBand at its bottom.
PlacementRect ButtonsOf(const PlacementRect& frame, const HelperSize& size);

}  // namespace pelmora
