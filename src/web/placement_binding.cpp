// Where a helper panel first opens, by the window's rule.
#include <emscripten/bind.h>

#include "core/session/helper_placement.h"
#include "web/convert.h"

namespace pelmora::web {
namespace {

// placeHelper({area, main, mainButtons: [rect], helpers: [{width, height,
//  minWidth, minHeight, buttonBand}], which, open: [{frame, buttons,
//  which}], gap}) → rect; a rect is {x, y, width, height} in CSS pixels,
//  and gap may be left out.
PlacementRect PlaceHelperPanel(const val& request) {
  HelperPlacement placement;
  placement.Area = request["area"].as<PlacementRect>();
  placement.Main = request["main"].as<PlacementRect>();
  placement.MainButtons = emscripten::vecFromJSArray<PlacementRect>(request["mainButtons"]);
  placement.Helpers = emscripten::vecFromJSArray<HelperSize>(request["helpers"]);
  placement.Which = request["which"].as<std::size_t>();
  placement.Open = emscripten::vecFromJSArray<OpenHelper>(request["open"]);
  if (!request["gap"].isUndefined()) placement.Gap = request["gap"].as<int>();
  return PlaceHelper(placement);
}

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_placement) {
  using namespace pelmora;
  emscripten::value_object<PlacementRect>("PlacementRect")
      .field("x", &PlacementRect::X)
      .field("y", &PlacementRect::Y)
      .field("width", &PlacementRect::Width)
      .field("height", &PlacementRect::Height);
  emscripten::value_object<HelperSize>("HelperSize")
      .field("width", &HelperSize::Width)
      .field("height", &HelperSize::Height)
      .field("minWidth", &HelperSize::MinWidth)
      .field("minHeight", &HelperSize::MinHeight)
      .field("buttonBand", &HelperSize::ButtonBand);
  emscripten::value_object<OpenHelper>("OpenHelper")
      .field("frame", &OpenHelper::Frame)
      .field("buttons", &OpenHelper::Buttons)
      .field("which", &OpenHelper::Which);
  emscripten::function("placeHelper", &web::PlaceHelperPanel);
}
