/*
 * Formats cells as zero-padded decimal addresses and sixteen-digit binary words, and parses digit
 * strings back into cells. Both parsers share one wrapping loop that throws at the first non-digit
 * byte.
 */
#include "core/text/number_text.h"

#include <cstdint>
#include <string>

#include "core/text/conversion_error.h"

namespace pelmora {
namespace {

Cell DigitValue(char c) {
  if (c < '0' || c > '9') throw ConversionError("not a decimal digit");
  return c - '0';
}

Cell ParseDigits(std::string_view text, Cell base) {
  Cell value = 0;
  for (char c : text) value = WrapAdd(WrapMultiply(value, base), DigitValue(c));
  return value;
}

}  // namespace

NarrowText FormatAddress(Cell address) {
  NarrowText text = std::to_string(static_cast<std::uint32_t>(address));
  // The number 7 becomes "0007", while 12345 keeps all five digits.
  if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
  return text;
}

std::string SourceLineName(std::size_t index) {
  return "行 " + FormatAddress(static_cast<Cell>(index));
}

NarrowText FormatWord(Cell word) {
  NarrowText text(16, '0');
  for (int bit = 0; bit < 16; ++bit) {
    // Bit 0 lands in text[15], so the word 5 gives 0000000000000101.
    if ((static_cast<std::uint32_t>(word) >> bit) & 1u) text[15 - bit] = '1';
  }
  return text;
}

Cell ParseDecimalDigits(std::string_view text) { return ParseDigits(text, 10); }

Cell ParseBinaryDigits(std::string_view text) { return ParseDigits(text, 2); }

}  // namespace pelmora
