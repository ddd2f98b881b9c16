// The text of one memory view row: the address, a colon, the word.
#pragma once

#include "machine.h"
#include "narrow_text.h"

namespace pelmora {

NarrowText FormatMemoryRow(const MachineState& machine, Cell address);

}  // namespace pelmora
