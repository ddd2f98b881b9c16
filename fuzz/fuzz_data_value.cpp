// ParseDataValue on arbitrary bytes. Beyond finding crashes and undefined
// behaviour, a value it accepts must read back from its own decimal and
// hexadecimal forms, and an accepted text holds only sign, prefix and digits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/conversion_error.h"
#include "core/data_value.h"

namespace {

bool MayAppearInValue(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '+' ||
         c == '-' || c == '$' || c == 'x' || c == 'X' || c == ' ';
}

void CheckReadsBack(std::string_view text, pelmora::Cell expected) {
  try {
    if (pelmora::ParseDataValue(text) != expected) std::abort();
  } catch (const pelmora::ConversionError&) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pelmora::Cell value = 0;
  try {
    value = pelmora::ParseDataValue(text);
  } catch (const pelmora::ConversionError&) {
    return 0;
  }
  for (char c : text) {
    if (!MayAppearInValue(c)) std::abort();
  }
  CheckReadsBack(std::to_string(value), value);
  char hex[16];
  std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
  CheckReadsBack(hex, value);
  return 0;
}
