/*
 * Implements the assembler's substring, trim and search on code page 932 text. SubText works on
 * bytes directly, while TrimText and FindText convert to UTF-16 first, so trimming sees whole
 * characters and found positions count code units rather than bytes.
 */
#include "core/text/text_primitives.h"

#include <algorithm>

namespace pelmora {

NarrowText SubText(std::string_view text, std::ptrdiff_t index, std::ptrdiff_t count) {
  const auto length = static_cast<std::ptrdiff_t>(text.size());
  if (length < index || count < 1) return {};
  const std::ptrdiff_t start = std::max<std::ptrdiff_t>(index, 1);
  // For "ABCDE" with index 0 and count 3, start is 1 and taken is min(3, 5) = 3, which gives
  // "ABC".
  const std::ptrdiff_t taken = std::min(count, length - start + 1);
  return NarrowText(
      text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(taken)));
}

NarrowText TrimText(std::string_view text) {
  const WideText wide = ToWide(text);
  const auto isBlank = [](char16_t c) { return c <= 0x20; };
  const auto first = std::find_if_not(wide.begin(), wide.end(), isBlank);
  const auto last = std::find_if_not(wide.rbegin(), wide.rend(), isBlank).base();
  if (first >= last) return {};
  return ToNarrow(std::u16string_view(&*first, static_cast<std::size_t>(last - first)));
}

std::ptrdiff_t FindText(std::string_view pattern, std::string_view text) {
  if (text.empty() || pattern.empty()) return 0;
  const std::size_t found = ToWide(text).find(ToWide(pattern));
  return found == WideText::npos ? 0 : static_cast<std::ptrdiff_t>(found) + 1;
}

}  // namespace pelmora
