/*
 * Checks that characters which look like ASCII but are not (full-width forms, the full-width space
 * and tabs) are marked in a line as position, length and kind. It also checks that HalfWidthText
 * turns those forms into the ASCII meant, and that CharacterMarksOfLines marks only a chosen range
 * of a text's lines. Positions count UTF-16 units, so an emoji in front moves a mark by two.
 */
#include "core/text/character_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

using Kind = CharacterMarkKind;

struct LineCase {
  const char* what;
  std::u16string line;
  std::vector<CharacterMark> marks;
};

// Adjacent full-width letters merge into one run, but a full-width space between them is a run of
// its own and tabs never merge. The unmarked U+FF00 and U+FF5F bound the marked forms at ！ and ～.
const LineCase kLineCases[] = {
    {"a line with none", u"    load A", {}},
    {"Japanese text is no look-alike", u"合計 0", {}},
    {"a full-width label is one run", u"Ｓｕｍ 0", {{0, 3, Kind::FullWidth}}},
    {"a full-width digit in a value", u"A ５", {{2, 1, Kind::FullWidth}}},
    {"the first and last full-width forms",
     u"！ ～",
     {{0, 1, Kind::FullWidth}, {2, 1, Kind::FullWidth}}},
    {"the forms' neighbours are not marked", u"\uFF00\uFF5F", {}},
    {"a full-width space", u"    add　B", {{7, 1, Kind::FullWidthSpace}}},
    {"a space between full-width letters is a run of its own",
     u"Ａ　Ｂ",
     {{0, 1, Kind::FullWidth}, {1, 1, Kind::FullWidthSpace}, {2, 1, Kind::FullWidth}}},
    {"each tab is its own mark", u"A\t\t5", {{1, 1, Kind::Tab}, {2, 1, Kind::Tab}}},
    {"positions count UTF-16 units", u"😀Ａ", {{2, 1, Kind::FullWidth}}},
};

TEST(CharacterMarksTest, MarksEachLookAlikeWhereItStands) {
  for (const LineCase& c : kLineCases) {
    EXPECT_EQ(CharacterMarksOf(c.line), c.marks) << c.what;
  }
}

TEST(CharacterMarksTest, HalfWidthTextIsWhatTheStudentMeant) {
  EXPECT_EQ(HalfWidthText(u"Ｓｕｍ　０"), u"Sum 0");
  EXPECT_EQ(HalfWidthText(u"！～"), u"!~");
  EXPECT_EQ(HalfWidthText(u"合計\t1"), u"合計\t1");
}

TEST(CharacterMarksTest, LooksOnlyAtTheLinesAsked) {
  const std::u16string text = u"Ａ\r\n\tB\r\nC　\nＤ";
  using Marks = std::vector<LineCharacterMark>;
  EXPECT_EQ(CharacterMarksOfLines(text, 0, 4), (Marks{{0, {0, 1, Kind::FullWidth}},
                                                      {1, {0, 1, Kind::Tab}},
                                                      {2, {1, 1, Kind::FullWidthSpace}},
                                                      {3, {0, 1, Kind::FullWidth}}}));
  EXPECT_EQ(CharacterMarksOfLines(text, 1, 2),
            (Marks{{1, {0, 1, Kind::Tab}}, {2, {1, 1, Kind::FullWidthSpace}}}));
  // Past the text's end, and a count that reaches to the end of any text.
  EXPECT_EQ(CharacterMarksOfLines(text, 4, 10), Marks{});
  EXPECT_EQ(CharacterMarksOfLines(text, 3, static_cast<std::size_t>(-1)),
            (Marks{{3, {0, 1, Kind::FullWidth}}}));
  EXPECT_EQ(CharacterMarksOfLines(text, 0, 0), Marks{});
  // A CR that ends no line is no mark, and the empty line after the last
  // break has none.
  EXPECT_EQ(CharacterMarksOfLines(u"\r\n\n", 0, 3), Marks{});
}

}  // namespace
}  // namespace pelmora
