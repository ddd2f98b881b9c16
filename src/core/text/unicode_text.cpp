/*
 * Converts between UTF-8, UTF-16 and raw UTF-16 bytes, replacing ill-formed input with U+FFFD.
 * Utf8SequenceAt checks one sequence at a time against the ranges ClassifyLead gives for its lead
 * byte. Utf8ToUtf16 and IsWellFormedUtf8 both step through their input by the lengths it returns,
 * and DecodeUtf8 is called only on sequences it accepted. The UTF-16 side pairs surrogates as it
 * goes and replaces lone ones.
 */
#include "core/text/unicode_text.h"

#include <cstdint>

namespace pelmora {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUtf16(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
    return;
  }
  // For U+1F600, c - 0x10000 = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the low unit
  // is 0xDC00 + 0x200 = 0xDE00.
  c -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The number of continuation bytes after a lead byte and the range its
// first continuation byte must fall in (this excludes overlong forms,
// surrogates and values above U+10FFFF). Zero continuations: not a lead byte.
struct LeadByte {
  int continuations;
  std::uint8_t low;
  std::uint8_t high;
};

// Narrowing the range of the first continuation byte rejects bad forms. After E0, a byte below A0
// would be overlong; after ED, one above 9F would be a surrogate; after F4, one above 8F would
// exceed U+10FFFF. C0, C1 and F5 upward fall through to the default.
LeadByte ClassifyLead(std::uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
  if (b == 0xE0) return {2, 0xA0, 0xBF};
  if (b == 0xED) return {2, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF};
  if (b == 0xF0) return {3, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF};
  if (b == 0xF4) return {3, 0x80, 0x8F};
  return {0, 0, 0};
}

// The code point of a well-formed sequence.
char32_t DecodeUtf8(std::string_view sequence) {
  const auto lead = static_cast<std::uint8_t>(sequence[0]);
  if (sequence.size() == 1) return lead;
  // Keeps only the lead byte's payload bits. For two bytes the mask is 0x7F >> 2 = 0x1F, so C3 A9
  // gives (0x03 << 6) | 0x29 = 0xE9.
  char32_t c = lead & (0x7F >> sequence.size());
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    c = (c << 6) | (static_cast<std::uint8_t>(sequence[i]) & 0x3F);
  }
  return c;
}

}  // namespace

Utf8Sequence Utf8SequenceAt(std::string_view bytes) {
  if (bytes.empty()) return {};
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  if (lead < 0x80) return {1, true};
  const LeadByte kind = ClassifyLead(lead);
  // Continuation bytes 80 to BF and the invalid leads C0, C1 and F5 to FF each become one
  // replacement on their own.
  if (kind.continuations == 0) return {1, false};
  std::size_t length = 1;
  for (int n = 0; n < kind.continuations; ++n, ++length) {
    const std::uint8_t low = n == 0 ? kind.low : 0x80;
    const std::uint8_t high = n == 0 ? kind.high : 0xBF;
    // The bytes taken so far form the ill-formed subsequence; the byte that
    // broke it starts the next one.
    if (length >= bytes.size()) return {length, false};
    const auto b = static_cast<std::uint8_t>(bytes[length]);
    // For E2 82 41, this returns length 2, ill-formed: one U+FFFD replaces E2 82, and 41 is
    // decoded next.
    if (b < low || b > high) return {length, false};
  }
  return {length, true};
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Sequence sequence = Utf8SequenceAt(utf8.substr(i));
    if (sequence.WellFormed) {
      AppendUtf16(DecodeUtf8(utf8.substr(i, sequence.Length)), out);
    } else {
      out.push_back(kReplacement);
    }
    i += sequence.Length;
  }
  return out;
}

bool IsWellFormedUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Sequence sequence = Utf8SequenceAt(bytes.substr(i));
    if (!sequence.WellFormed) return false;
    i += sequence.Length;
  }
  return true;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // Three bytes per unit covers the worst case, since a pair of two units needs only four bytes.
  out.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (IsHighSurrogate(c) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      // The pre-increment consumes the low unit, so the loop does not visit it again.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      c = kReplacement;
    }
    AppendUtf8(c, out);
  }
  return out;
}

std::u16string Utf16BytesToUtf16(std::string_view bytes, std::endian order) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<std::uint8_t>(bytes[i]);
    const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
    // Little-endian puts the low byte first, so FF FE read as little-endian gives 0xFEFF.
    units.push_back(static_cast<char16_t>(order == std::endian::little ? first | (second << 8)
                                                                       : (first << 8) | second));
  }
  // Lone surrogates would not survive saving; replace them now so that the
  // pane shows what will be written.
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      // Skipping the low unit of a valid pair keeps it from being taken as a lone low surrogate on
      // the next pass.
      ++i;
    } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
      units[i] = kReplacement;
    }
  }
  return units;
}

}  // namespace pelmora
