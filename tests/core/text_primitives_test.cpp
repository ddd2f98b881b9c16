/*
 * Checks three byte-text helpers against tables of inputs. SubText cuts from a one-based position,
 * and a start before 1 is moved to 1 without shortening the count, so {-5, 2} gives "ab". TrimText
 * strips control characters and ASCII blanks from both ends. FindText gives a one-based position
 * counted in UTF-16 code units, and 0 when the text is not found or the needle is empty.
 */
#include "core/text/text_primitives.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace pelmora {
namespace {

TEST(SubText, CutsBytesFromAOneBasedIndex) {
  struct Case {
    std::ptrdiff_t index;
    std::ptrdiff_t count;
    const char* result;
  };
  // 2 to the 32nd, so the cases at and past it show that 64-bit positions and counts are taken
  // whole and not cut down to 32 bits.
  constexpr std::ptrdiff_t k4Gi = std::ptrdiff_t{1} << 32;
  const Case cases[] = {
      {1, 3, "abc"},
      {2, 2, "bc"},
      {4, 9, "def"},
      {6, 1, "f"},
      {7, 1, ""},
      {1, 0, ""},
      {1, -1, ""},
      {0, 7, "abcdef"},
      {-5, 2, "ab"},
      // Positions and counts past 32 bits are not wrapped into small ones.
      {k4Gi + 1, 3, ""},
      {2, k4Gi, "bcdef"},
      {-k4Gi + 1, 2, "ab"},
  };
  for (const Case& c : cases) {
    // The index and count are streamed so that a failing row can be told apart from the others.
    EXPECT_EQ(SubText("abcdef", c.index, c.count), c.result) << c.index << "," << c.count;
  }
  EXPECT_EQ(SubText("", 1, 1), "");
}

TEST(TrimText, RemovesControlCharactersAndBlanksAtBothEnds) {
  const std::pair<const char*, const char*> cases[] = {
      {"  a b  ", "a b"}, {"\t\r\na\x01", "a"},       {"   ", ""},
      {"", ""},           {"\x81\x40x", "\x81\x40x"},  // an ideographic space is no blank
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimText(text), trimmed) << text;
}

TEST(FindText, CountsUtf16CodeUnitsFromOne) {
  EXPECT_EQ(FindText("load", "    load A"), 5);
  EXPECT_EQ(FindText("x", "abc"), 0);
  EXPECT_EQ(FindText("", ""), 0);
  EXPECT_EQ(FindText("", "abc"), 0);
  EXPECT_EQ(FindText("load", "Load"), 0);
  EXPECT_EQ(FindText("load", "\x8d\x87\x8c\x76 load"), 4);  // after two characters
}

}  // namespace
}  // namespace pelmora
