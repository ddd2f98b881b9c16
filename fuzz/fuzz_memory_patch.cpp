// ApplyMemoryPatch on a machine whose every cell holds a distinct value: it
// either writes exactly the addressed memory word with the value that the
// text's parts give and clears the status line, or changes nothing and shows
// the patch message. The model reads the narrow text's bytes 1 to 4 as a
// decimal address below 8192 and bytes 6 to 21 as base-2 digits, both taken
// in 64 bits modulo 2^32. The field text is the input read as code page 932, and,
// for an even length, also as raw UTF-16 code units (lone surrogates and all).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/machine/machine.h"
#include "core/machine/memory_patch.h"
#include "core/messages.h"
#include "core/text/narrow_text.h"
#include "digit_model.h"

namespace {

std::optional<pelmora::MemoryPatch> ModelPatch(std::string_view narrow) {
  const std::optional<std::uint32_t> address = ModelDigits(narrow.substr(0, 4), 10);
  if (!address || *address >= pelmora::kMemorySize) return std::nullopt;
  const std::optional<std::uint32_t> value =
      ModelDigits(narrow.size() > 5 ? narrow.substr(5, 16) : std::string_view(), 2);
  if (!value) return std::nullopt;
  return pelmora::MemoryPatch{static_cast<pelmora::Cell>(*address),
                              static_cast<pelmora::Cell>(*value)};
}

pelmora::MachineState PatternedMachine() {
  pelmora::MachineState machine;
  for (std::size_t i = 0; i < pelmora::kCellCount; ++i) {
    machine.Cells[i] = static_cast<pelmora::Cell>(0x9E3779B9u * static_cast<std::uint32_t>(i + 1));
  }
  return machine;
}

void Check(std::u16string_view field) {
  static const pelmora::MachineState before = PatternedMachine();
  pelmora::MachineState machine = before;
  const pelmora::PatchReport report = pelmora::ApplyMemoryPatch(machine, field);
  const std::optional<pelmora::MemoryPatch> expected = ModelPatch(pelmora::ToNarrow(field));

  if (!report.WrittenAddress) {
    if (expected || report.Status != pelmora::kInvalidMemoryPatchMessage) std::abort();
    if (machine.Cells != before.Cells) std::abort();
    return;
  }
  const pelmora::Cell address = *report.WrittenAddress;
  if (!expected || expected->Address != address || !report.Status.empty()) std::abort();
  if (address < 0 || address >= static_cast<pelmora::Cell>(pelmora::kMemorySize)) std::abort();
  if (machine.Memory()[address] != expected->Value) std::abort();
  machine.Memory()[address] = before.Memory()[address];
  if (machine.Cells != before.Cells) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(pelmora::ToWide(bytes));
  if (size % 2 == 0) {
    pelmora::WideText units(size / 2, u'\0');
    std::memcpy(units.data(), data, size);
    Check(units);
  }
  return 0;
}
