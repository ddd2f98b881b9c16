#include "core/text/narrow_text.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

struct ByteCase {
  std::u16string wide;
  std::string narrow;
};

// Known code page 932 byte sequences.
const ByteCase kByteCases[] = {
    {u"", ""},
    {u"load A", "load A"},
    {u"\\~", "\\~"},
    {u"ネ", "\x83\x6c"},
    {u"アキュムレータ", "\x83\x41\x83\x4c\x83\x85\x83\x80\x83\x8c\x81\x5b\x83\x5e"},
    {u"合計", "\x8d\x87\x8c\x76"},
    {u"：", "\x81\x46"},
    {u"ｱ", "\xb1"},  // half-width katakana is one byte
    {u"～", "\x81\x60"},
    {u"①", "\x87\x40"},  // an NEC special character
};

TEST(NarrowText, ConvertsKnownByteSequencesBothWays) {
  for (const ByteCase& c : kByteCases) {
    EXPECT_EQ(ToNarrow(c.wide), c.narrow);
    EXPECT_EQ(ToWide(c.narrow), c.wide);
    EXPECT_TRUE(IsNarrowRepresentable(c.wide));
  }
}

TEST(NarrowText, UnrepresentableCharactersBecomeOneQuestionMarkEach) {
  const ByteCase cases[] = {
      {u"a\U0001F600b", "a?b"},  // an emoji, one surrogate pair
      {u"한글", "??"},
      {u"x\xD800y", "x?y"},  // a lone surrogate
  };
  for (const ByteCase& c : cases) {
    EXPECT_EQ(ToNarrow(c.wide), c.narrow);
    EXPECT_FALSE(IsNarrowRepresentable(c.wide));
  }
}

TEST(NarrowText, CharactersThatConvertOneWayOnlyAreNotRepresentable) {
  const ByteCase cases[] = {
      {u"a\u301C", "a\x81\x60"},  // WAVE DASH reads back as FULLWIDTH TILDE
      {u"\u2014", "\x81\x5c"},    // EM DASH reads back as HORIZONTAL BAR
      {u"\u00A5100", "\\100"},    // YEN SIGN reads back as a backslash
  };
  for (const ByteCase& c : cases) {
    EXPECT_EQ(ToNarrow(c.wide), c.narrow);
    EXPECT_NE(ToWide(c.narrow), c.wide);
    EXPECT_FALSE(IsNarrowRepresentable(c.wide));
  }
}

TEST(NarrowText, InvalidBytesBecomeReplacementCharacters) {
  EXPECT_EQ(ToWide("a\x80z"), u"a\uFFFDz");
  EXPECT_EQ(ToWide("a\x83"), u"a\uFFFD");  // a lead byte at the end
}

TEST(NarrowText, RoundTripsEveryDoubleByteCharacterItDecodes) {
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead <= 0xDF) continue;  // single-byte characters
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string narrow{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string wide = ToWide(narrow);
      if (wide.find(u'\uFFFD') != std::u16string::npos) continue;
      ASSERT_EQ(wide.size(), 1u);
      // Several NEC/IBM duplicates map to one character; its preferred bytes
      // must decode to the same character.
      ASSERT_EQ(ToWide(ToNarrow(wide)), wide) << lead << " " << trail;
    }
  }
}

}  // namespace
}  // namespace pelmora
