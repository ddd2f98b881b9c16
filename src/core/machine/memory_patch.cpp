/*
 * Reads a patch from the memory view's row text and writes it straight into memory, turning a bad
 * text into the invalid-patch status and leaving memory as it was.
 */
#include "core/machine/memory_patch.h"

#include "core/messages.h"
#include "core/text/conversion_error.h"
#include "core/text/number_text.h"
#include "core/text/text_primitives.h"

namespace pelmora {

std::optional<MemoryPatch> ReadMemoryPatch(std::string_view narrow) {
  MemoryPatch patch;
  try {
    // Four bytes from byte 1 hold the address and sixteen from byte 6 hold the word; byte 5 is
    // never read.
    patch.Address = ParseDecimalDigits(SubText(narrow, 1, 4));
    patch.Value = ParseBinaryDigits(SubText(narrow, 6, 16));
  } catch (const ConversionError&) {
    return std::nullopt;
  }
  // Parsing cannot see the memory size, so an address of 8192 or more is refused here.
  if (patch.Address < 0 || patch.Address >= static_cast<Cell>(kMemorySize)) {
    return std::nullopt;
  }
  return patch;
}

PatchReport ApplyMemoryPatch(MachineState& machine, std::u16string_view fieldText) {
  const std::optional<MemoryPatch> patch = ReadMemoryPatch(ToNarrow(fieldText));
  if (!patch) return {WideText(kInvalidMemoryPatchMessage), std::nullopt};
  machine.Memory()[patch->Address] = patch->Value;
  return {WideText(), patch->Address};
}

}  // namespace pelmora
