/*
 * Turns arbitrary bytes into a quoted JSON string literal. Ill-formed UTF-8 is first replaced with
 * U+FFFD, then each byte is escaped or copied. The bytes of multi-byte characters are all 0x80 or
 * above, so they pass through unchanged.
 */
#include "core/text/json_string.h"

#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

void AppendEscaped(char c, std::string& out) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  if (static_cast<unsigned char>(c) < 0x20) {
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out += kHex[(c >> 4) & 0xF];
    out += kHex[c & 0xF];
    return;
  }
  out += c;
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  // A round trip through UTF-16 replaces every ill-formed sequence.
  const std::string clean = Utf16ToUtf8(Utf8ToUtf16(utf8));
  std::string out = "\"";
  out.reserve(clean.size() + 2);
  for (char c : clean) AppendEscaped(c, out);
  out += '"';
  return out;
}

}  // namespace pelmora
