/*
 * Builds one memory row: the address, a colon, the word.
 */
#include "memory_row.h"

#include "number_text.h"

namespace pelmora {

NarrowText FormatMemoryRow(const MachineState& machine, Cell address) {
  return FormatAddress(address) + ":" + FormatWord(machine.Memory()[address]);
}

}  // namespace pelmora
