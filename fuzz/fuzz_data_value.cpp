// ParseDataValue on arbitrary bytes, against a model built on std::from_chars:
// leading spaces, one optional sign, then a hexadecimal 32-bit pattern behind
// "$", "x", "X", "0x" or "0X" (negated after a minus sign), or a decimal number
// in the signed 32-bit range, reaching the end of the text. A value it
// accepts must also read back from its own decimal and hexadecimal forms.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/assembler/data_value.h"
#include "core/text/conversion_error.h"

namespace {

using pelmora::Cell;

// The whole text as an unsigned number in the base; nothing when it is empty,
// holds anything else, or exceeds the limit.
std::optional<std::uint64_t> WholeNumber(std::string_view digits, int base, std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
  if (error != std::errc() || stop != end || value > limit) return std::nullopt;
  return value;
}

std::optional<Cell> ModelValue(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  bool negative = false;
  if (text.starts_with('+') || text.starts_with('-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto sign = [&](std::uint64_t value) {
    const auto pattern = static_cast<std::uint32_t>(value);
    return static_cast<Cell>(negative ? 0u - pattern : pattern);
  };
  std::size_t prefix = 0;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    prefix = 2;
  } else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
    prefix = 1;
  }
  if (prefix > 0) {
    const std::optional<std::uint64_t> pattern = WholeNumber(text.substr(prefix), 16, 0xFFFFFFFFu);
    return pattern ? std::optional<Cell>(sign(*pattern)) : std::nullopt;
  }
  const std::optional<std::uint64_t> value =
      WholeNumber(text, 10, negative ? 2147483648u : 2147483647u);
  return value ? std::optional<Cell>(sign(*value)) : std::nullopt;
}

std::optional<Cell> Parse(std::string_view text) {
  try {
    return pelmora::ParseDataValue(text);
  } catch (const pelmora::ConversionError&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<Cell> value = Parse(text);
  if (value != ModelValue(text)) std::abort();
  if (!value) return 0;

  if (Parse(std::to_string(*value)) != value) std::abort();
  char hex[16];
  std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(static_cast<std::uint32_t>(*value)));
  if (Parse(hex) != value) std::abort();
  return 0;
}
