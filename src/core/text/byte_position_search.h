// Searching a narrow text character by character for a cut in bytes.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/text/narrow_text.h"

namespace pelmora {

// Searches the wide form of a narrow text, so that a pattern is never matched
// inside or across a double-byte character, and gives the byte position, from
// 1, at which the character found begins in the narrow text: the position
// SubText cuts at. The text is converted once for any number of searches.
class BytePositionSearch {
 public:
  explicit BytePositionSearch(std::string_view text);

  // 0 when the pattern is empty or absent.
  std::ptrdiff_t Find(std::u16string_view pattern) const;

 private:
  std::size_t NarrowLength(std::size_t units) const;

  WideText wide_;
};

}  // namespace pelmora
