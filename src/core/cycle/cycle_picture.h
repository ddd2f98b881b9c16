// What a cycle view draws for one phase of the next instruction: each box
// with its title, the value it holds so far and whether the phase lights
// it, and the strip of memory beside the registers. The window paints it
// with QPainter and the page in SVG, so that both show the same texts.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/assembler/label_table.h"
#include "core/assembler/word_kinds.h"
#include "core/cycle/instruction_phases.h"
#include "core/machine/machine.h"
#include "core/text/narrow_text.h"

namespace pelmora {

enum class CycleBoxId : std::size_t {
  ProgramCounter,
  OperationCode,       // the instruction register's three code bits
  InstructionAddress,  // and its thirteen address bits
  Decoder,
  Alu,
  Accumulator,
  AddressBus,
  DataBus,
};
inline constexpr std::size_t kCycleBoxCount = 8;

// Where a cycle view draws its parts, in the drawing's own units: the
// window paints at these pixels, and the page's SVG takes them as its
// coordinates and scales them.
struct CycleRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

struct CycleLayout {
  int Width = 780;
  int Height = 388;
  // The texts' sizes in the same units: the titles and tags, and the values
  // and strip rows. Drawn at its own size, the smallest text is the title's,
  // and a page draws the drawing no smaller than that keeps it at
  // TitleTextSize pixels.
  int TitleTextSize = 12;
  int ValueTextSize = 13;
  // By CycleBoxId.
  std::array<CycleRect, kCycleBoxCount> Boxes{{
      {20, 16, 340, 46},
      {20, 78, 110, 46},
      {136, 78, 224, 46},
      {20, 140, 165, 46},
      {195, 140, 165, 46},
      {20, 202, 340, 46},
      {20, 300, 740, 32},
      {20, 344, 740, 32},
  }};
  // The memory strip's rows, and the gap where words are left out.
  int StripLeft = 480;
  int StripTop = 16;
  int StripWidth = 280;
  int StripRowHeight = 24;
  int StripGapHeight = 16;
  // A strip row's tag stands right-aligned in this width before the row.
  int StripTagWidth = 100;
  int StripTagGap = 4;
  // The links down to the buses: from the program counter to the address
  // bus and from the accumulator to the data bus, at these x, and from the
  // strip's foot to both buses.
  int AddressLinkX = 373;
  int DataLinkX = 383;
  int StripAddressLinkX = 550;
  int StripDataLinkX = 600;
};
inline constexpr CycleLayout kCycleLayout{};

struct CycleBox {
  WideText Title;
  WideText Value;  // empty while the box holds nothing yet; a bus only while lit
  bool Lit = false;
};

struct CycleStripRow {
  Cell Address = 0;
  WideText Text;  // "0008:1111111111111000  jump minus 8184"
  WideText Tag;   // "PC →" or "オペランド →", or empty
  bool Lit = false;
  bool GapBefore = false;  // words are left out between this row and the one above
};

struct CyclePicture {
  std::array<CycleBox, kCycleBoxCount> Boxes;
  std::vector<CycleStripRow> Strip;
  WideText Heading;  // the phase's number and name: "2/4 解読 (デコード)"
  WideText Sentence;
  std::size_t Index = 0;  // the phase shown, of Count
  std::size_t Count = 0;

  const CycleBox& Box(CycleBoxId id) const { return Boxes[static_cast<std::size_t>(id)]; }
};

// The picture of phase `index` (kept within the phases) of `phases`,
// described on `machine` as it was before the instruction. Each box shows
// the value of the latest phase up to this one that gives it one; the ALU,
// its inputs and result once an add or a subtract gives them. The strip
// reads each word as its kind, the fetched one as an instruction.
CyclePicture PictureOfPhase(const InstructionPhases& phases, std::size_t index,
                            const MachineState& machine, const LabelTable& labels,
                            const WordKinds& kinds = WordKinds());

}  // namespace pelmora
