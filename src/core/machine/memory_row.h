// The memory view's row text: the address, a colon and the word, as
// FormatMemoryRow writes it.
#pragma once

#include "core/machine/machine.h"
#include "core/text/narrow_text.h"

namespace pelmora {

NarrowText FormatMemoryRow(const MachineState& machine, Cell address);

}  // namespace pelmora
