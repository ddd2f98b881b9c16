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

}  // namespace
}  // namespace pelmora
