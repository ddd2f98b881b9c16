/*
 * Shortens text for messages to a fixed number of code points. It walks the UTF-16 units so that a
 * surrogate pair counts once and stays whole, then appends the cut mark after the kept units.
 */
#include "core/text/shown_text.h"

namespace pelmora {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code units of the first `count` code points, or the whole size.
std::size_t UnitsOfCodePoints(std::u16string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t taken = 0; taken < count && at < text.size(); ++taken) {
    const bool pair =
        IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
    at += pair ? 2 : 1;
  }
  return at;
}

}  // namespace

std::u16string ShownText(std::u16string_view text) {
  const std::size_t units = UnitsOfCodePoints(text, kShownTextLength);
  // Reaching the end within the limit means nothing was cut, so no mark is added.
  if (units == text.size()) return std::u16string(text);
  std::u16string shown(text.substr(0, units));
  shown += kCutMark;
  return shown;
}

}  // namespace pelmora
