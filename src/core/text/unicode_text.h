// Conversions between UTF-8, UTF-16 and the byte forms of UTF-16, for the
// program source files. Nothing here fails: every ill-formed sequence becomes
// one U+FFFD.
#pragma once

#include <bit>
#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// The UTF-8 sequence at the start of the bytes. A well-formed character gives
// its length, 1 to 4 (the ranges of the Unicode standard: no overlong forms,
// no surrogates, nothing above U+10FFFF). An ill-formed start gives the
// length of its maximal ill-formed subsequence, at least 1: the bytes that
// one U+FFFD replaces. No bytes give a length of 0.
struct Utf8Sequence {
  std::size_t Length = 0;
  bool WellFormed = false;
};
Utf8Sequence Utf8SequenceAt(std::string_view bytes);

// Each maximal ill-formed subsequence (a stray continuation byte, a sequence
// cut short, an overlong form, a surrogate or a value above U+10FFFF) becomes
// one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// True when the bytes hold no ill-formed subsequence, so that Utf8ToUtf16
// replaces nothing.
bool IsWellFormedUtf8(std::string_view bytes);

// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Reads code units of two bytes in the given order; a single byte left at the
// end is ignored and a lone surrogate becomes U+FFFD.
std::u16string Utf16BytesToUtf16(std::string_view bytes, std::endian order);

}  // namespace pelmora
