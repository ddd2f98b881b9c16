#include "core/session/helper_placement.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <tuple>

namespace pelmora {
namespace {

std::int64_t OverlapArea(const PlacementRect& a, const PlacementRect& b) {
  const std::int64_t width = std::min(a.Right(), b.Right()) - std::max(a.X, b.X);
  const std::int64_t height = std::min(a.Bottom(), b.Bottom()) - std::max(a.Y, b.Y);
  return width > 0 && height > 0 ? width * height : 0;
}

// What a place costs, compared in this order: a helper's buttons covered
// (never taken while anything else fits), the main window's buttons
// covered, the main window's panes covered, how far past the part on view
// it reaches (how far the page must scroll to show it), any other helper
// covered, the main window covered at all, how
// much smaller than its own size, how much of the other helpers and of the
// main window it covers, and its distance from the place beside the main
// window's top right.
struct Cost {
  int coversButtons = 0;
  int mainButtons = 0;
  int mainPanes = 0;
  int offView = 0;
  int coversHelpers = 0;
  int coversMain = 0;
  int shrink = 0;
  std::int64_t helpers = 0;
  std::int64_t main = 0;
  int distance = 0;

  auto Key() const {
    return std::tie(coversButtons, mainButtons, mainPanes, offView, coversHelpers, coversMain,
                    shrink, helpers, main, distance);
  }
  bool operator<(const Cost& other) const { return Key() < other.Key(); }
  Cost& operator+=(const Cost& other) {
    coversButtons += other.coversButtons;
    mainButtons += other.mainButtons;
    mainPanes += other.mainPanes;
    offView += other.offView;
    coversHelpers += other.coversHelpers;
    coversMain += other.coversMain;
    shrink += other.shrink;
    helpers += other.helpers;
    main += other.main;
    distance += other.distance;
    return *this;
  }
};

// The places tried for one helper among the ones open.
class Candidates {
 public:
  Candidates(const HelperPlacement& placement, const HelperSize& size,
             const std::vector<OpenHelper>& open)
      : p_(placement),
        size_(size),
        open_(open),
        view_(placement.View.Width > 0 && placement.View.Height > 0 ? placement.View
                                                                    : placement.Area) {}

  // The least costly place, and its cost.
  std::pair<PlacementRect, Cost> Best() {
    const int width = std::min(size_.Width, p_.Area.Width);
    const int height = std::min({size_.Height, p_.Area.Height, view_.Height});
    const int minWidth = std::clamp(size_.MinWidth, 1, std::max(width, 1));
    const int minHeight = std::clamp(size_.MinHeight, 1, std::max(height, 1));
    best_ = {p_.Area.X, p_.Area.Y, width, height};
    bestCost_.reset();
    for (const int w : Sizes(Widths(), minWidth, width)) {
      for (const int h : Sizes(Heights(), minHeight, height)) Try(w, h);
    }
    return {best_, bestCost_.value_or(CostOf(best_))};
  }

  Cost CostOf(const PlacementRect& rect) const {
    Cost cost;
    const PlacementRect buttons = ButtonsOf(rect, size_);
    for (const OpenHelper& other : open_) {
      if (rect.Intersects(other.Buttons) ||
          (buttons.Height > 0 && buttons.Intersects(other.Frame))) {
        ++cost.coversButtons;
      }
      const std::int64_t overlap = OverlapArea(rect, other.Frame);
      cost.coversHelpers += overlap > 0 ? 1 : 0;
      cost.helpers += overlap;
    }
    for (const PlacementRect& b : p_.MainButtons) cost.mainButtons += rect.Intersects(b) ? 1 : 0;
    for (const PlacementRect& pane : p_.MainPanes) cost.mainPanes += rect.Intersects(pane) ? 1 : 0;
    cost.offView = std::max(0, view_.X - rect.X) + std::max(0, rect.Right() - view_.Right()) +
                   std::max(0, view_.Y - rect.Y) + std::max(0, rect.Bottom() - view_.Bottom());
    cost.main = OverlapArea(rect, p_.Main);
    cost.coversMain = cost.main > 0 ? 1 : 0;
    cost.shrink = (size_.Width - rect.Width) + (size_.Height - rect.Height);
    cost.distance = std::abs(rect.X - (p_.Main.Right() + p_.Gap)) + std::abs(rect.Y - p_.Main.Y);
    return cost;
  }

 private:
  // Every thing already on the screen that a helper would rather not cover.
  std::vector<PlacementRect> Obstacles() const {
    std::vector<PlacementRect> all = p_.MainButtons;
    all.insert(all.end(), p_.MainPanes.begin(), p_.MainPanes.end());
    for (const OpenHelper& other : open_) all.push_back(other.Frame);
    return all;
  }
  // The rooms beside each thing placed already: a size that fills one lets
  // the helper stand there without covering it.
  std::vector<int> Widths() const {
    std::vector<int> rooms = {p_.Area.Right() - p_.Main.Right() - p_.Gap,
                              p_.Main.X - p_.Gap - p_.Area.X};
    for (const PlacementRect& r : Obstacles()) {
      rooms.push_back(p_.Area.Right() - r.Right() - p_.Gap);
      rooms.push_back(r.X - p_.Gap - p_.Area.X);
    }
    return rooms;
  }
  std::vector<int> Heights() const {
    std::vector<int> rooms = {p_.Area.Bottom() - p_.Main.Bottom() - p_.Gap,
                              p_.Main.Y - p_.Gap - p_.Area.Y, p_.Area.Bottom() - p_.Main.Y,
                              view_.Bottom() - p_.Main.Y, view_.Bottom() - view_.Y};
    for (const PlacementRect& r : Obstacles()) {
      rooms.push_back(p_.Area.Bottom() - r.Bottom() - p_.Gap);
      rooms.push_back(r.Y - p_.Gap - p_.Area.Y);
      rooms.push_back(view_.Bottom() - r.Bottom() - p_.Gap);
    }
    return rooms;
  }
  static std::set<int> Sizes(const std::vector<int>& rooms, int least, int most) {
    std::set<int> sizes = {most, least};
    for (const int room : rooms) {
      if (room >= least && room <= most) sizes.insert(room);
    }
    return sizes;
  }

  void Try(int w, int h) {
    std::set<int> xs = {
        p_.Main.Right() + p_.Gap, p_.Main.X - p_.Gap - w, p_.Area.X, p_.Area.Right() - w, p_.Main.X,
        p_.Main.Right() - w};
    std::set<int> ys = {p_.Main.Y, p_.Main.Bottom() + p_.Gap, p_.Main.Y - p_.Gap - h,
                        p_.Area.Y, p_.Area.Bottom() - h,      p_.Main.Bottom() - h,
                        view_.Y,   view_.Bottom() - h};
    for (const PlacementRect& r : Obstacles()) {
      xs.insert({r.Right() + p_.Gap, r.X - p_.Gap - w});
      ys.insert({r.Bottom() + p_.Gap, r.Y - p_.Gap - h});
    }
    for (const int x : xs) {
      for (const int y : ys) {
        const PlacementRect rect{std::clamp(x, p_.Area.X, p_.Area.Right() - w),
                                 std::clamp(y, p_.Area.Y, p_.Area.Bottom() - h), w, h};
        const Cost cost = CostOf(rect);
        if (!bestCost_ || cost < *bestCost_) {
          bestCost_ = cost;
          best_ = rect;
        }
      }
    }
  }

  const HelperPlacement& p_;
  const HelperSize& size_;
  const std::vector<OpenHelper>& open_;
  const PlacementRect view_;
  PlacementRect best_;
  std::optional<Cost> bestCost_;
};

// A frame where a plan put it: its corner within a few pixels, its size
// within what a window manager's frame may add.
bool NearlyAt(const PlacementRect& frame, const PlacementRect& planned) {
  constexpr int kCorner = 8;
  constexpr int kFrame = 40;
  return std::abs(frame.X - planned.X) <= kCorner && std::abs(frame.Y - planned.Y) <= kCorner &&
         std::abs(frame.Width - planned.Width) <= kFrame &&
         std::abs(frame.Height - planned.Height) <= kFrame;
}

}  // namespace

bool PlacementRect::Intersects(const PlacementRect& other) const {
  return OverlapArea(*this, other) > 0;
}

bool PlacementRect::Contains(const PlacementRect& other) const {
  return other.X >= X && other.Y >= Y && other.Right() <= Right() && other.Bottom() <= Bottom();
}

PlacementRect ButtonsOf(const PlacementRect& frame, const HelperSize& size) {
  const int band = std::clamp(size.ButtonBand, 0, frame.Height);
  return {frame.X, frame.Bottom() - band, frame.Width, band};
}

std::vector<PlacementRect> PlanHelpers(const HelperPlacement& placement) {
  std::vector<std::size_t> order(placement.Helpers.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::vector<PlacementRect> best;
  std::optional<Cost> bestCost;
  do {
    std::vector<PlacementRect> frames(order.size());
    std::vector<OpenHelper> open;
    Cost total;
    for (const std::size_t k : order) {
      const HelperSize& size = placement.Helpers[k];
      const auto [frame, cost] = Candidates(placement, size, open).Best();
      frames[k] = frame;
      total += cost;
      open.push_back({frame, ButtonsOf(frame, size), k});
    }
    if (!bestCost || total < *bestCost) {
      bestCost = total;
      best = std::move(frames);
    }
  } while (std::next_permutation(order.begin(), order.end()));
  return best;
}

PlacementRect PlaceHelper(const HelperPlacement& placement) {
  const HelperSize& size = placement.Helpers.at(placement.Which);
  Candidates candidates(placement, size, placement.Open);
  if (!placement.PlanTogether) return candidates.Best().first;
  const std::vector<PlacementRect> plan = PlanHelpers(placement);
  const PlacementRect planned = plan[placement.Which];
  // The planned place holds while the helpers open stand where the plan
  // put them (give or take what a window manager's frame adds), or clear
  // of it.
  bool holds = candidates.CostOf(planned).coversButtons == 0;
  for (const OpenHelper& other : placement.Open) {
    const bool asPlanned = other.Which < plan.size() && NearlyAt(other.Frame, plan[other.Which]);
    holds = holds && (asPlanned || !planned.Intersects(other.Frame));
  }
  return holds ? planned : candidates.Best().first;
}

}  // namespace pelmora
