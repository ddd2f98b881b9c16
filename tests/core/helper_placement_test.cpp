// Where a helper window first opens: beside the main window where there is
// room, else below, else over it; made smaller before it covers the main
// window; never over another helper's buttons; within the screen.
#include "core/session/helper_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace pelmora {
namespace {

// The main window where it starts, its buttons, and the three helpers at
// their own and their least sizes, as the window has them.
const PlacementRect kMain{200, 126, 701, 485};
const std::vector<PlacementRect> kMainButtons = {{248, 390, 75, 25},
                                                 {248, 438, 75, 25},
                                                 {248, 486, 75, 25},
                                                 {240, 534, 123, 25},
                                                 {720, 534, 75, 25}};

// The three helpers at their own and their least sizes, about as the window
// has them: 命令サイクル, 課題 and 命令の一覧.
const std::vector<HelperSize> kHelpers = {
    {804, 504, 804, 504, 40}, {602, 505, 442, 325, 40}, {602, 585, 402, 245, 40}};
const char* const kNames[] = {"cycle", "assignment", "instructions"};

HelperPlacement PlacementOn(const PlacementRect& area) {
  HelperPlacement placement{area, kMain, kMainButtons};
  placement.Helpers = kHelpers;
  return placement;
}

// Opened one after another in `order`, each placed among those open.
std::vector<OpenHelper> OpenInOrder(HelperPlacement placement,
                                    const std::vector<std::size_t>& order) {
  for (const std::size_t k : order) {
    placement.Which = k;
    const PlacementRect frame = PlaceHelper(placement);
    placement.Open.push_back({frame, ButtonsOf(frame, kHelpers[k]), k});
  }
  return placement.Open;
}

TEST(PlaceHelper, AllThreeFitWithEveryButtonClearInAnyOrder) {
  const PlacementRect screens[] = {{0, 0, 1366, 768}, {0, 0, 1280, 1024}, {0, 0, 1920, 1080}};
  for (const PlacementRect& area : screens) {
    std::vector<std::size_t> order{0, 1, 2};
    do {
      std::string trace = std::to_string(area.Width) + "x" + std::to_string(area.Height);
      for (const std::size_t k : order) trace += std::string(" ") + kNames[k];
      SCOPED_TRACE(trace);
      const std::vector<OpenHelper> open = OpenInOrder(PlacementOn(area), order);
      for (std::size_t i = 0; i < open.size(); ++i) {
        const HelperSize& size = kHelpers[order[i]];
        SCOPED_TRACE(kNames[order[i]]);
        EXPECT_TRUE(area.Contains(open[i].Frame));
        EXPECT_GE(open[i].Frame.Width, size.MinWidth);
        EXPECT_GE(open[i].Frame.Height, size.MinHeight);
        for (std::size_t j = 0; j < open.size(); ++j) {
          if (j != i) EXPECT_FALSE(open[i].Frame.Intersects(open[j].Buttons)) << kNames[order[j]];
        }
        for (const PlacementRect& button : kMainButtons) {
          EXPECT_FALSE(open[i].Frame.Intersects(button));
        }
      }
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

// Each helper's first place is its place in the plan of the three, in
// whatever order they open; where there is room they stand beside or below
// the main window without covering it.
TEST(PlaceHelper, PlacesDoNotDependOnTheOrder) {
  for (const PlacementRect& area :
       {PlacementRect{0, 0, 1366, 768}, PlacementRect{0, 0, 1920, 1200}}) {
    const std::vector<PlacementRect> plan = PlanHelpers(PlacementOn(area));
    const std::vector<OpenHelper> forward = OpenInOrder(PlacementOn(area), {0, 1, 2});
    const std::vector<OpenHelper> backward = OpenInOrder(PlacementOn(area), {2, 1, 0});
    for (std::size_t k = 0; k < plan.size(); ++k) {
      EXPECT_EQ(forward[k].Frame, plan[k]);
      EXPECT_EQ(backward[2 - k].Frame, plan[k]);
    }
  }
  for (const PlacementRect& frame : PlanHelpers(PlacementOn({0, 0, 1920, 1200}))) {
    EXPECT_FALSE(frame.Intersects(kMain));
  }
}

// A helper the user moved no longer holds its planned place: the next one
// opens where it covers no button of it.
TEST(PlaceHelper, AvoidsAHelperMovedFromItsPlannedPlace) {
  HelperPlacement placement = PlacementOn({0, 0, 1366, 768});
  const std::vector<PlacementRect> plan = PlanHelpers(placement);
  const PlacementRect moved{plan[2].X, plan[2].Y - 300, plan[2].Width, plan[2].Height};
  placement.Open.push_back({moved, ButtonsOf(moved, kHelpers[2]), 2});
  placement.Which = 1;
  const PlacementRect frame = PlaceHelper(placement);
  EXPECT_FALSE(frame.Intersects(placement.Open[0].Buttons));
  EXPECT_FALSE(ButtonsOf(frame, kHelpers[1]).Intersects(moved));
}

// A window manager that nudges a helper a little from its planned place
// leaves it where the plan put it, and the others keep their places.
TEST(PlaceHelper, ANudgedHelperStillHoldsItsPlannedPlace) {
  HelperPlacement placement = PlacementOn({0, 0, 1366, 768});
  const std::vector<PlacementRect> plan = PlanHelpers(placement);
  const PlacementRect framed{plan[1].X, plan[1].Y + 4, plan[1].Width - 2, plan[1].Height - 6};
  placement.Open.push_back({framed, ButtonsOf(framed, kHelpers[1]), 1});
  placement.Which = 0;
  EXPECT_EQ(PlaceHelper(placement), plan[0]);
}

TEST(PlaceHelper, AHelperLargerThanTheScreenTakesTheScreen) {
  HelperPlacement placement = PlacementOn({0, 0, 640, 480});
  placement.Which = 0;
  EXPECT_EQ(PlaceHelper(placement), (PlacementRect{0, 0, 640, 480}));
}

// The page: its window at the page's top left (scaled to fit on a coarse
// pointer), the memory view, the source pane and the status line to keep
// clear, the viewport as the part on view and, as the area, the page's
// width down to as far as it may grow below the window. The panels' sizes
// are about the page's, each as tall as its content: the page shrinks no
// panel but to the viewport.
const std::vector<HelperSize> kPanels = {
    {798, 505, 798, 505, 40}, {422, 286, 422, 286, 40}, {626, 560, 626, 560, 40}};

PlacementRect Scaled(const PlacementRect& rect, double scale) {
  const auto at = [scale](int v) { return 8 + static_cast<int>((v - 8) * scale); };
  return {at(rect.X), at(rect.Y), static_cast<int>(rect.Width * scale),
          static_cast<int>(rect.Height * scale)};
}

HelperPlacement PageOn(int width, int height, double scale) {
  HelperPlacement placement;
  placement.Main = Scaled({8, 8, 703, 487}, scale);
  for (const PlacementRect& button :
       {PlacementRect{57, 292, 75, 25}, PlacementRect{57, 340, 75, 25},
        PlacementRect{57, 388, 75, 25}, PlacementRect{49, 436, 123, 25},
        PlacementRect{529, 436, 75, 25}}) {
    placement.MainButtons.push_back(Scaled(button, scale));
  }
  // The memory view, the source pane and the status line.
  placement.MainPanes = {Scaled({193, 76, 225, 337}, scale), Scaled({449, 76, 241, 337}, scale),
                         Scaled({9, 475, 701, 19}, scale)};
  placement.View = {0, 0, width, height};
  int below = placement.Main.Bottom() + placement.Gap;
  for (const HelperSize& panel : kPanels) below += panel.Height + placement.Gap;
  placement.Area = {0, 0, width, std::max(height, below)};
  placement.Helpers = kPanels;
  placement.PlanTogether = false;
  return placement;
}

// At the sizes of school devices, each panel opened alone and all three
// together: clear of the source pane, the memory view and the window's
// buttons, no taller than the viewport (so that scrolled to, all of it is on
// view), and on view where the table says there is room for it; off view, a
// panel alone opens just below the window, so that the page scrolls least.
TEST(PlaceHelper, PagePanelsKeepThePanesClear) {
  struct Screen {
    int width, height;
    double scale;                     // the window's, on a coarse pointer
    std::array<bool, 3> aloneOnView;  // cycle, assignment, instructions
  };
  const Screen screens[] = {
      {1366, 645, 1.0, {false, true, true}},    {911, 512, 1.0, {false, false, false}},
      {1024, 768, 1.0, {false, false, false}},  {768, 1024, 1.0, {true, true, false}},
      {844, 390, 0.768, {false, false, false}}, {1920, 970, 1.0, {true, true, true}},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    const HelperPlacement page = PageOn(screen.width, screen.height, screen.scale);
    const std::vector<OpenHelper> all = OpenInOrder(page, {0, 1, 2});
    for (std::size_t k = 0; k < kPanels.size(); ++k) {
      SCOPED_TRACE(kNames[k]);
      HelperPlacement alone = page;
      alone.Which = k;
      const PlacementRect frame = PlaceHelper(alone);
      EXPECT_EQ(page.View.Contains(frame), screen.aloneOnView[k]);
      if (!page.View.Contains(frame)) EXPECT_LE(frame.Y, page.Main.Bottom() + page.Gap);
      for (const PlacementRect& placed : {frame, all[k].Frame}) {
        EXPECT_TRUE(page.Area.Contains(placed));
        EXPECT_LE(placed.Height, page.View.Height);
        EXPECT_GE(placed.Width, std::min(kPanels[k].MinWidth, page.Area.Width));
        for (const PlacementRect& pane : page.MainPanes) EXPECT_FALSE(placed.Intersects(pane));
        for (const PlacementRect& button : page.MainButtons)
          EXPECT_FALSE(placed.Intersects(button));
      }
      for (std::size_t j = 0; j < all.size(); ++j) {
        if (j != k) EXPECT_FALSE(all[k].Frame.Intersects(all[j].Buttons)) << kNames[j];
      }
    }
  }
}

}  // namespace
}  // namespace pelmora
