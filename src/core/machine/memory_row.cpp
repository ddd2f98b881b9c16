/*
 * Builds one memory view row from the address and its word.
 */
#include "core/machine/memory_row.h"

#include "core/text/number_text.h"

namespace pelmora {

NarrowText FormatMemoryRow(const MachineState& machine, Cell address) {
  return FormatAddress(address) + ":" + FormatWord(machine.Memory()[address]);
}

}  // namespace pelmora
