/*
 * Tests the conversions between UTF-8, UTF-16 and raw UTF-16 bytes. Decoding UTF-8 gives one
 * U+FFFD for each ill-formed subsequence. Utf8SequenceAt measures the sequence at the start of a
 * text, and both decoding and IsWellFormedUtf8 rest on that measure. Encoding UTF-16 replaces lone
 * surrogates, and raw bytes are read in the byte order the caller names.
 */
#include "core/text/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmora {
namespace {

TEST(UnicodeText, DecodesWellFormedUtf8) {
  EXPECT_EQ(Utf8ToUtf16("a\xC3\xA9\xE5\x90\x88\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"),
            u"a\u00E9\u5408\U0001F600\U0010FFFF");
}

TEST(UnicodeText, EachIllFormedUtf8SubsequenceBecomesOneReplacement) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"lead byte that never starts a character", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut short at the end", "a\xE3\x81", u"a\uFFFD"},
      {"cut short before ASCII", "\xF0\x9F\x98z", u"\uFFFDz"},
      {"cut short before a lead byte", "\xE3\xE3\x81\x82", u"\uFFFD\u3042"},
  };
  // A lead byte that can never start a character, or a bad second byte, gives one replacement per
  // byte, as in the three for an encoded surrogate. A valid prefix that stops short gives a single
  // replacement for the whole prefix, so "\xE3\xE3\x81\x82" becomes U+FFFD and then U+3042.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text);
  }
}

// The one sequence rule behind decoding, the well-formed test and the batch
// runner's file names: the length taken at the start and whether it is a
// character.
TEST(UnicodeText, MeasuresTheSequenceAtTheStart) {
  const struct {
    const char* name;
    std::string bytes;
    std::size_t length;
    bool wellFormed;
  } cases[] = {
      {"no bytes", "", 0, false},
      {"ASCII, the rest not taken", "az", 1, true},
      {"two bytes", "\xC3\xA9z", 2, true},
      {"three bytes, the lowest without an overlong form", "\xE0\xA0\x80", 3, true},
      {"three bytes below the surrogates", "\xED\x9F\xBF", 3, true},
      {"four bytes", "\xF0\x9F\x98\x80", 4, true},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", 4, true},
      {"stray continuation", "\x80\x80", 1, false},
      {"C0 never starts a character", "\xC0\xAF", 1, false},
      {"F5 never starts a character", "\xF5\x80\x80\x80", 1, false},
      {"overlong three bytes", "\xE0\x80\x80", 1, false},
      {"encoded surrogate", "\xED\xA0\x80", 1, false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 1, false},
      {"cut short at the end", "\xE3\x81", 2, false},
      {"cut short before ASCII", "\xF0\x9F\x98z", 3, false},
      {"cut short before a lead byte", "\xE3\xE3\x81\x82", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Length counts the bytes taken even when they make no character. A valid prefix cut short
    // takes all its bytes, 2 or 3 here. A byte that cannot continue a sequence takes just 1. An
    // empty input takes 0 and is not well formed.
    const Utf8Sequence sequence = Utf8SequenceAt(c.bytes);
    EXPECT_EQ(sequence.Length, c.length);
    EXPECT_EQ(sequence.WellFormed, c.wellFormed);
  }
}

TEST(UnicodeText, WellFormedOnlyWithoutAnIllFormedSubsequence) {
  EXPECT_TRUE(IsWellFormedUtf8(""));
  EXPECT_TRUE(IsWellFormedUtf8("a\xC3\xA9\xE5\x90\x88\xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsWellFormedUtf8("abc\xE5\x90"));       // cut short at the end
  EXPECT_FALSE(IsWellFormedUtf8("\x8D\x87\x8C\x76"));  // code page 932
  EXPECT_FALSE(IsWellFormedUtf8("\xED\xA0\x80"));
}

TEST(UnicodeText, EncodesUtf8AndReplacesLoneSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"a\u00E9\u5408\U0001F600"), "a\xC3\xA9\xE5\x90\x88\xF0\x9F\x98\x80");
  // 0xD83D is a high surrogate followed by 'b' instead of a low one, and 0xDE00 is a low surrogate
  // with no high one before it. Each becomes the three UTF-8 bytes of U+FFFD.
  const std::u16string lone = {u'a', char16_t(0xD83D), u'b', char16_t(0xDE00)};
  EXPECT_EQ(Utf16ToUtf8(lone),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST(UnicodeText, ReadsUtf16BytesInEitherOrder) {
  using namespace std::string_literals;
  // Each code unit takes two bytes, and little-endian order puts the low byte first, so 08 54
  // reads as 0x5408.
  EXPECT_EQ(Utf16BytesToUtf16("A\0\x08\x54"s, std::endian::little), u"A\u5408");
  EXPECT_EQ(Utf16BytesToUtf16("\0A\x54\x08"s, std::endian::big), u"A\u5408");
  // A trailing odd byte makes no code unit and is dropped, leaving only "A".
  EXPECT_EQ(Utf16BytesToUtf16("A\0Z"s, std::endian::little), u"A");
  // Read little-endian, these bytes are 0xDC00 and then 0xD83D. A low surrogate before a high one
  // pairs with nothing, and the high one at the end has no partner, so each gives U+FFFD.
  EXPECT_EQ(Utf16BytesToUtf16("\x00\xDC\x3D\xD8"s, std::endian::little), u"\uFFFD\uFFFD");
}

}  // namespace
}  // namespace pelmora
