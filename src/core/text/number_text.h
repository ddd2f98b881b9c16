// Text forms of addresses and words, and the digit-by-digit parsers that read
// them back. Parsers read narrow text one byte at a time.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "core/cell.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// Unsigned decimal, zero-padded to at least four digits; never cut.
NarrowText FormatAddress(Cell address);

// A source line named by the number the gutter shows beside it, its
// 0-based index as an address: "行 0005". Reports, hints and the panes'
// spoken descriptions all name lines so.
std::string SourceLineName(std::size_t index);

// Decimal, "-" before a negative value, no padding; in wide text for the
// status line and the views.
template <std::integral T>
WideText FormatDecimal(T value) {
  return WidenAscii(std::to_string(value));
}

// Bits 15 to 0 of the word as sixteen binary digits, most significant first.
NarrowText FormatWord(Cell word);

// value = value * 10 + digit per byte, wrapping modulo 2^32. An empty text is
// 0. Throws ConversionError at the first byte that is not "0" to "9".
Cell ParseDecimalDigits(std::string_view text);

// As ParseDecimalDigits with base 2; every decimal digit is taken at its
// position's weight.
Cell ParseBinaryDigits(std::string_view text);

}  // namespace pelmora
