#include "core/text/byte_position_search.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/text_primitives.h"

namespace pelmora {
namespace {

// Narrow texts are code page 932 bytes; the comments show them.
struct SearchCase {
  const char* name;
  std::string text;
  std::u16string pattern;
  std::ptrdiff_t position;
};

const SearchCase kSearchCases[] = {
    {"ASCII", "    load A", u"load", 5},
    {"first of two", "X load Y load", u"load", 3},
    {"two double-byte characters in front", "\x8d\x87\x8c\x76 load \x92\x6c", u"load",
     6},  // 合計 load 値
    {"the space behind them", "\x8d\x87\x8c\x76 load", u" ", 5},
    {"double-byte and ASCII in front",
     "\x92\x6c"
     "A load",
     u"load", 5},  // 値A load
    {"a double-byte character found", "A \x92\x6c", u"\u5024", 3},
    {"right behind a double-byte character",
     "\x83\x6c"
     "load",
     u"load", 3},                                               // ネload
    {"half-width katakana, one byte", "\xb1load", u"load", 2},  // ｱload
    {"an invalid byte in front", "\x80load", u"load", 2},
    {"a lead byte without its trail", "\x83 load", u"load", 3},
    {"no match inside a double-byte character",
     "\x83\x6c"
     "oad",
     u"load", 0},  // ネoad
    {"no match of its trail byte", "\x83\x6c", u"l", 0},
    {"absent", "store X", u"load", 0},
    {"empty pattern", "load", u"", 0},
    {"empty text", "", u"load", 0},
};

TEST(BytePositionSearch, GivesTheBytePositionOfTheCharacterFound) {
  for (const SearchCase& c : kSearchCases) {
    SCOPED_TRACE(c.name);
    const BytePositionSearch search(c.text);
    EXPECT_EQ(search.Find(c.pattern), c.position);
  }
}

// What SplitSourceLine relies on: a cut at the position found, as long as the
// pattern, gives the pattern back.
TEST(BytePositionSearch, SubTextAtThePositionFoundIsThePattern) {
  for (const SearchCase& c : kSearchCases) {
    if (c.position == 0) continue;
    SCOPED_TRACE(c.name);
    const NarrowText pattern = ToNarrow(c.pattern);
    const auto length = static_cast<std::ptrdiff_t>(pattern.size());
    EXPECT_EQ(SubText(c.text, BytePositionSearch(c.text).Find(c.pattern), length), pattern);
  }
}

}  // namespace
}  // namespace pelmora
