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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text);
  }
}

TEST(UnicodeText, EncodesUtf8AndReplacesLoneSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"a\u00E9\u5408\U0001F600"), "a\xC3\xA9\xE5\x90\x88\xF0\x9F\x98\x80");
  const std::u16string lone = {u'a', char16_t(0xD83D), u'b', char16_t(0xDE00)};
  EXPECT_EQ(Utf16ToUtf8(lone),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST(UnicodeText, ReadsUtf16BytesInEitherOrder) {
  using namespace std::string_literals;
  EXPECT_EQ(Utf16BytesToUtf16("A\0\x08\x54"s, std::endian::little), u"A\u5408");
  EXPECT_EQ(Utf16BytesToUtf16("\0A\x54\x08"s, std::endian::big), u"A\u5408");
  EXPECT_EQ(Utf16BytesToUtf16("A\0Z"s, std::endian::little), u"A");
  EXPECT_EQ(Utf16BytesToUtf16("\x00\xDC\x3D\xD8"s, std::endian::little), u"\uFFFD\uFFFD");
}

}  // namespace
}  // namespace pelmora
