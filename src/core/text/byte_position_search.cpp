#include "core/text/byte_position_search.h"

#include <algorithm>

namespace pelmora {

BytePositionSearch::BytePositionSearch(std::string_view text) : wide_(ToWide(text)) {}

std::ptrdiff_t BytePositionSearch::Find(std::u16string_view pattern) const {
  if (pattern.empty()) return 0;
  const std::size_t found = wide_.find(pattern);
  if (found == WideText::npos) return 0;
  return static_cast<std::ptrdiff_t>(NarrowLength(found)) + 1;
}

// The bytes of the first `units` code units; ASCII ones are one byte each.
std::size_t BytePositionSearch::NarrowLength(std::size_t units) const {
  const std::u16string_view prefix(wide_.data(), units);
  const bool ascii = std::all_of(prefix.begin(), prefix.end(), [](char16_t c) { return c < 0x80; });
  return ascii ? units : ToNarrow(prefix).size();
}

}  // namespace pelmora
