#include "core/text/narrow_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text/cp932_table.h"

namespace pelmora {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// The bytes of every UTF-16 code unit, built once from the tables: the first
// byte sequence that decodes to a character, unless the converter that the
// tables come from encodes it otherwise.
using EncodeTable = std::array<std::uint16_t, 0x10000>;

EncodeTable BuildEncodeTable() {
  EncodeTable table;
  table.fill(cp932::kNoBytes);
  const auto enter = [&](char16_t c, std::uint16_t bytes) {
    if (c != cp932::kNoCharacter && table[c] == cp932::kNoBytes) table[c] = bytes;
  };
  for (unsigned byte = 0; byte < 256; ++byte) enter(cp932::kSingleByte[byte], byte);
  for (unsigned lead = 0; lead < 256; ++lead) {
    const int row = cp932::kLeadRow[lead];
    if (row < 0) continue;
    for (unsigned trail = cp932::kFirstTrail; trail <= cp932::kLastTrail; ++trail) {
      enter(cp932::kDoubleByte[static_cast<std::size_t>(row)][trail - cp932::kFirstTrail],
            static_cast<std::uint16_t>(lead << 8 | trail));
    }
  }
  for (const cp932::EncodeException& exception : cp932::kEncodeExceptions) {
    table[exception.Character] = exception.Bytes;
  }
  return table;
}

const EncodeTable& Encoding() {
  static const EncodeTable table = BuildEncodeTable();
  return table;
}

// The character of the byte pair, or kNoCharacter.
char16_t DecodePair(unsigned char lead, unsigned char trail) {
  const int row = cp932::kLeadRow[lead];
  if (row < 0 || trail < cp932::kFirstTrail || trail > cp932::kLastTrail) {
    return cp932::kNoCharacter;
  }
  return cp932::kDoubleByte[static_cast<std::size_t>(row)][trail - cp932::kFirstTrail];
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Converts wide text; each character that has no code page 932 form becomes
// "?", and a surrogate pair is one such character. Returns false as soon as
// one is met when `stopAtUnrepresentable` is set.
bool ConvertToNarrow(std::u16string_view wide, bool stopAtUnrepresentable, NarrowText& out) {
  const EncodeTable& encoding = Encoding();
  out.reserve(wide.size() * 2);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    const std::uint16_t bytes = encoding[c];
    if (bytes == cp932::kNoBytes) {
      if (stopAtUnrepresentable) return false;
      out.push_back('?');
      if (IsHighSurrogate(c) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) ++i;
    } else if (bytes < 0x100) {
      out.push_back(static_cast<char>(bytes));
    } else {
      out.push_back(static_cast<char>(bytes >> 8));
      out.push_back(static_cast<char>(bytes & 0xFF));
    }
  }
  return true;
}

}  // namespace

NarrowText ToNarrow(std::u16string_view wide) {
  if (IsAscii(wide)) return NarrowText(wide.begin(), wide.end());
  NarrowText out;
  ConvertToNarrow(wide, false, out);
  return out;
}

bool IsNarrowRepresentable(std::u16string_view wide) {
  if (IsAscii(wide)) return true;
  NarrowText narrow;
  // Some characters convert one way only (WAVE DASH to the bytes of FULLWIDTH
  // TILDE, YEN SIGN to a backslash): they have bytes but do not come back.
  return ConvertToNarrow(wide, true, narrow) && ToWide(narrow) == wide;
}

WideText WidenAscii(std::string_view ascii) { return WideText(ascii.begin(), ascii.end()); }

WideText ToWide(std::string_view narrow) {
  if (IsAscii(narrow)) return WideText(narrow.begin(), narrow.end());
  WideText wide;
  wide.reserve(narrow.size());
  for (std::size_t i = 0; i < narrow.size(); ++i) {
    const auto byte = static_cast<unsigned char>(narrow[i]);
    if (i + 1 < narrow.size()) {
      const char16_t pair = DecodePair(byte, static_cast<unsigned char>(narrow[i + 1]));
      if (pair != cp932::kNoCharacter) {
        wide.push_back(pair);
        ++i;
        continue;
      }
    }
    // A byte that starts no valid sequence is replaced by itself alone, and
    // the next byte is read afresh.
    const char16_t single = cp932::kSingleByte[byte];
    wide.push_back(single == cp932::kNoCharacter ? kReplacement : single);
  }
  return wide;
}

}  // namespace pelmora
