#include "core/text/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmora {
namespace {

std::u16string Repeated(std::u16string_view piece, std::size_t times) {
  std::u16string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(ShownText, KeepsTwoHundredCodePointsAndMarksTheCut) {
  const std::u16string pair = u"\U0001F600";  // one code point, two code units
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string shown;
  };
  const Case cases[] = {
      {"empty", u"", u""},
      {"199", Repeated(u"a", 199), Repeated(u"a", 199)},
      {"200", Repeated(u"a", 200), Repeated(u"a", 200)},
      {"201", Repeated(u"a", 201), Repeated(u"a", 200) + u"…"},
      {"huge", Repeated(u"a", 100000), Repeated(u"a", 200) + u"…"},
      {"doubleByte201", Repeated(u"値", 201), Repeated(u"値", 200) + u"…"},
      {"pairs200", Repeated(pair, 200), Repeated(pair, 200)},
      {"pairs201", Repeated(pair, 201), Repeated(pair, 200) + u"…"},
      // The 200th code point is a pair: it is kept whole.
      {"pairAtTheEdge", Repeated(u"a", 199) + pair + u"b", Repeated(u"a", 199) + pair + u"…"},
      // The 201st is a pair: neither of its halves is kept.
      {"pairPastTheEdge", Repeated(u"a", 200) + pair, Repeated(u"a", 200) + u"…"},
      // A lone surrogate is one code point, as the converters read it.
      {"loneSurrogate", Repeated(u"a", 199) + u"\xD800" + u"b",
       Repeated(u"a", 199) + u"\xD800" + u"…"},
      {"nuls", std::u16string(300, u'\0'), std::u16string(200, u'\0') + u"…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownText(c.text), c.shown);
  }
}

}  // namespace
}  // namespace pelmora
