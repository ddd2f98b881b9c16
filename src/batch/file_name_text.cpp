#include "batch/file_name_text.h"

#include <cstdint>

#include "core/text/narrow_text.h"
#include "core/text/unicode_text.h"

namespace pelmora::batch {
namespace {

// The length of the well-formed UTF-8 character at the start of `bytes`, or 0
// when its first byte begins none (the ranges of the Unicode standard: no
// overlong forms, no surrogates, nothing above U+10FFFF).
std::size_t Utf8CharacterLength(std::string_view bytes) {
  const auto at = [&](std::size_t i) -> std::uint8_t {
    return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
  };
  const auto inRange = [&](std::size_t i, std::uint8_t low, std::uint8_t high) {
    return i < bytes.size() && at(i) >= low && at(i) <= high;
  };
  const std::uint8_t lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (!inRange(1, low, high)) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!inRange(i, 0x80, 0xBF)) return 0;
  }
  return length;
}

// Valid UTF-8 runs as they are, each other byte as \xNN; sets `valid`.
std::string EscapeInvalidBytes(std::string_view name, bool& valid) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  valid = true;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = Utf8CharacterLength(name.substr(i));
    if (length != 0) {
      text.append(name.substr(i, length));
      i += length;
      continue;
    }
    const auto byte = static_cast<std::uint8_t>(name[i++]);
    text += "\\x";
    text += kHex[byte >> 4];
    text += kHex[byte & 0xF];
    valid = false;
  }
  return text;
}

}  // namespace

std::string FileNameText(std::string_view name) {
  bool valid = false;
  std::string escaped = EscapeInvalidBytes(name, valid);
  if (valid) return escaped;
  // Code page 932 has no form of U+FFFD, so one in the decoded text marks a
  // byte that was not valid there.
  const WideText decoded = ToWide(name);
  if (decoded.find(u'\uFFFD') == WideText::npos) return Utf16ToUtf8(decoded);
  return escaped;
}

}  // namespace pelmora::batch
