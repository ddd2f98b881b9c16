// The memory patch command: it reads a text of the memory view's row form
// back, with the address in bytes 1 to 4, a separator that is not examined,
// the word's binary digits in bytes 6 to 21 and the rest ignored.
#pragma once

#include <optional>
#include <string_view>

#include "core/machine/machine.h"
#include "core/text/narrow_text.h"

namespace pelmora {

struct MemoryPatch {
  Cell Address = 0;
  Cell Value = 0;
};

// Reads the patch from its narrow text; nothing when a part holds a byte
// that is not a digit or the address lies outside memory.
std::optional<MemoryPatch> ReadMemoryPatch(std::string_view narrow);

struct PatchReport {
  WideText Status;                     // the status line text afterwards
  std::optional<Cell> WrittenAddress;  // absent when nothing was written
};

// Writes the patched word, the full 32-bit value, into memory.
PatchReport ApplyMemoryPatch(MachineState& machine, std::u16string_view fieldText);

}  // namespace pelmora
