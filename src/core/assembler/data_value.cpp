/*
 * Parses a data line's operand into a cell: leading spaces and one sign are stripped, then a
 * hexadecimal prefix sends the rest to ParseHexPattern and anything else to ParseDecimal. Every
 * refusal throws ConversionError through Fail, so "$" alone, "-" alone or a space after the sign
 * all throw.
 */
#include "core/assembler/data_value.h"

#include <cstdint>

#include "core/text/conversion_error.h"

namespace pelmora {
namespace {

[[noreturn]] void Fail(const char* why) { throw ConversionError(why); }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Length of the hexadecimal prefix at the start of the text, 0 when none.
std::size_t HexPrefixLength(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) return 2;
  if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) return 1;
  return 0;
}

std::uint32_t ParseHexPattern(std::string_view digits) {
  if (digits.empty()) Fail("no hexadecimal digits");
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) Fail("not a hexadecimal digit");
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Checked after each digit, so leading zeros never count, while "$100000000" reaches
    // 0x100000000 and throws.
    if (value > 0xFFFFFFFFull) Fail("more than 32 bits");
  }
  return static_cast<std::uint32_t>(value);
}

Cell ParseDecimal(std::string_view digits, bool negative) {
  if (digits.empty()) Fail("no decimal digits");
  // The negative limit is one larger because -2147483648 fits; negating it wraps 0x80000000 back
  // to itself.
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') Fail("not a decimal digit");
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > limit) Fail("outside the 32-bit range");
  }
  const auto pattern = static_cast<std::uint32_t>(value);
  return static_cast<Cell>(negative ? 0u - pattern : pattern);
}

}  // namespace

Cell ParseDataValue(std::string_view operand) {
  while (operand.starts_with(' ')) operand.remove_prefix(1);
  bool negative = false;
  if (operand.starts_with('+') || operand.starts_with('-')) {
    negative = operand.front() == '-';
    operand.remove_prefix(1);
  }
  if (const std::size_t prefix = HexPrefixLength(operand); prefix > 0) {
    const std::uint32_t pattern = ParseHexPattern(operand.substr(prefix));
    // Negation wraps in unsigned arithmetic: "-$10" gives 0u - 16 = 0xFFFFFFF0, read as -16, and
    // "-$FFFFFFFF" gives 1.
    return static_cast<Cell>(negative ? 0u - pattern : pattern);
  }
  return ParseDecimal(operand, negative);
}

}  // namespace pelmora
