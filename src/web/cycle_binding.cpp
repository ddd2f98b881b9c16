/*
 * Turns the core's cycle view data into page values: the fixed layout through the exported
 * cycleLayout, and one phase's picture through CyclePictureObject. Both name the Boxes array's
 * entries by index through kBoxNames, so an entry's position must follow CycleBoxId order. Boxes
 * and strip rows cross as embind value objects and rectangles as arrays, all registered at the end
 * of this file.
 */
#include "web/cycle_binding.h"

#include <cstddef>

namespace pelmora::web {
namespace {

// The cycle view's boxes by CycleBoxId, as the page names them.
constexpr const char* kBoxNames[kCycleBoxCount] = {
    "programCounter", "operationCode", "instructionAddress", "decoder", "alu", "accumulator",
    "addressBus",     "dataBus"};

// {width, height, boxes: {programCounter: [x, y, width, height], ...},
//  stripLeft, stripTop, stripWidth, stripRowHeight, stripGapHeight,
//  stripTagWidth, stripTagGap, addressLinkX, dataLinkX, stripAddressLinkX,
//  stripDataLinkX}: where the cycle view draws its parts, as the window does.
val CycleLayoutObject() {
  const CycleLayout& layout = kCycleLayout;
  val boxes = val::object();
  // Each CycleRect becomes [x, y, width, height] through the value_array registered below.
  for (std::size_t k = 0; k < kCycleBoxCount; ++k) boxes.set(kBoxNames[k], val(layout.Boxes[k]));
  return ObjectOf({
      {"width", ToJs(layout.Width)},
      {"height", ToJs(layout.Height)},
      {"boxes", boxes},
      {"stripLeft", ToJs(layout.StripLeft)},
      {"stripTop", ToJs(layout.StripTop)},
      {"stripWidth", ToJs(layout.StripWidth)},
      {"stripRowHeight", ToJs(layout.StripRowHeight)},
      {"stripGapHeight", ToJs(layout.StripGapHeight)},
      {"stripTagWidth", ToJs(layout.StripTagWidth)},
      {"stripTagGap", ToJs(layout.StripTagGap)},
      {"addressLinkX", ToJs(layout.AddressLinkX)},
      {"dataLinkX", ToJs(layout.DataLinkX)},
      {"stripAddressLinkX", ToJs(layout.StripAddressLinkX)},
      {"stripDataLinkX", ToJs(layout.StripDataLinkX)},
  });
}

}  // namespace

val CyclePictureObject(const CyclePicture& picture) {
  val boxes = val::object();
  // Each CycleBox crosses as {title, value, lit}, by the value_object registered below.
  for (std::size_t k = 0; k < kCycleBoxCount; ++k) boxes.set(kBoxNames[k], val(picture.Boxes[k]));
  return ObjectOf({
      {"index", ToJs(picture.Index)},
      {"count", ToJs(picture.Count)},
      {"heading", ToJs(picture.Heading)},
      {"sentence", ToJs(picture.Sentence)},
      {"boxes", boxes},
      {"strip", ArrayOf(picture.Strip, [](const CycleStripRow& row) { return val(row); })},
  });
}

}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_cycle) {
  using namespace pelmora;
  emscripten::value_object<CycleBox>("CycleBox")
      .field("title", &CycleBox::Title)
      .field("value", &CycleBox::Value)
      .field("lit", &CycleBox::Lit);
  emscripten::value_object<CycleStripRow>("CycleStripRow")
      .field("address", &CycleStripRow::Address)
      .field("text", &CycleStripRow::Text)
      .field("tag", &CycleStripRow::Tag)
      .field("lit", &CycleStripRow::Lit)
      .field("gapBefore", &CycleStripRow::GapBefore);
  // A value array, so the page reads a rectangle's parts by position, in the order of these
  // elements.
  emscripten::value_array<CycleRect>("CycleRect")
      .element(&CycleRect::X)
      .element(&CycleRect::Y)
      .element(&CycleRect::Width)
      .element(&CycleRect::Height);
  // Only the layout is exported here; a phase's picture reaches the page through the session's
  // cyclePhase and cyclePicture.
  emscripten::function("cycleLayout", &web::CycleLayoutObject);
}
