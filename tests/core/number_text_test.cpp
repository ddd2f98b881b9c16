/*
 * Checks the texts made from the machine's numbers: addresses padded to four decimal digits, full
 * decimal text for several integer types, a word shown as its low sixteen bits in binary, and the
 * two digit parsers. The parsers fold the text in digit by digit modulo 2^32 and throw
 * ConversionError at the first byte that is not an ASCII digit.
 */
#include "core/text/number_text.h"

#include <gtest/gtest.h>

#include "core/text/conversion_error.h"

namespace pelmora {
namespace {

// A Cell of -1 prints as 4294967295, so the address is written as its unsigned 32-bit value, and
// widths beyond four digits are kept whole.
TEST(FormatAddress, PadsToFourDigitsAndNeverCuts) {
  const std::pair<Cell, const char*> cases[] = {
      {0, "0000"},    {7, "0007"},      {42, "0042"},       {815, "0815"},
      {8191, "8191"}, {10000, "10000"}, {-1, "4294967295"},
  };
  for (const auto& [address, text] : cases) EXPECT_EQ(FormatAddress(address), text) << address;
}

TEST(FormatDecimal, WritesEveryIntegerTypeInFull) {
  EXPECT_EQ(FormatDecimal(Cell{0}), u"0");
  EXPECT_EQ(FormatDecimal(Cell{-8}), u"-8");
  EXPECT_EQ(FormatDecimal(Cell{-2147483647 - 1}), u"-2147483648");
  EXPECT_EQ(FormatDecimal(std::uint32_t{4294967295u}), u"4294967295");
  EXPECT_EQ(FormatDecimal(std::uint64_t{18446744073709551615u}), u"18446744073709551615");
  EXPECT_EQ(FormatDecimal(std::size_t{8192}), u"8192");
}

// Only bits 0 to 15 appear: 65536 shows as sixteen zeros, and -8 as 0xFFF8.
TEST(FormatWord, ShowsTheLowSixteenBits) {
  const std::pair<Cell, const char*> cases[] = {
      {0, "0000000000000000"},     {5, "0000000000000101"},     {-8, "1111111111111000"},
      {40960, "1010000000000000"}, {65535, "1111111111111111"}, {65536, "0000000000000000"},
      {-1, "1111111111111111"},    {8192, "0010000000000000"},
  };
  for (const auto& [word, text] : cases) EXPECT_EQ(FormatWord(word), text) << word;
}

struct ParseCase {
  std::string text;
  Cell decimal;
  Cell binary;
};

// The binary parser takes any decimal digit as value * 2 + digit: "12" gives 1 * 2 + 2 = 4. A one
// followed by 32 zeros wraps to 0 in both parsers, since 10^32 and 2^32 are both multiples of
// 2^32.
TEST(DigitParsers, ReadDigitByDigitWithWrapAround) {
  const ParseCase cases[] = {
      {"", 0, 0},
      {"2", 2, 2},
      {"10", 10, 2},
      {"12", 12, 4},
      {"0042", 42, 10},
      {"0000000000000101", 101, 5},
      {"1111111111111000", static_cast<Cell>(1111111111111000ull % 4294967296ull), 65528},
      {"2147483648", -2147483647 - 1, 2560},
      {"4294967295", -1, 4439},
      {"4294967296", 0, 4440},
      {std::string(32, '1'), static_cast<Cell>(0xC71C71C7u), -1},
      {"1" + std::string(32, '0'), 0, 0},
      {std::string(16, '9'), static_cast<Cell>(9999999999999999ull % 4294967296ull), 589815},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(ParseDecimalDigits(c.text), c.decimal) << c.text;
    EXPECT_EQ(ParseBinaryDigits(c.text), c.binary) << c.text;
  }
}

TEST(DigitParsers, FailAtTheFirstByteThatIsNotADigit) {
  const char* const cases[] = {"12a", "-1", "+1",  " 1",      "1 ",
                               "$1",  "x1", "1.0", "\x82\x4f" /* full-width zero */};
  for (const char* text : cases) {
    EXPECT_THROW(ParseDecimalDigits(text), ConversionError) << text;
    EXPECT_THROW(ParseBinaryDigits(text), ConversionError) << text;
  }
}

// The sign is lost on the way back: -8 reads back as 65528.
TEST(DigitParsers, ReadAWordTextBackAsItsLowSixteenBits) {
  for (Cell word : {0, 5, -8, 40960, 65535, 65536, -1}) {
    EXPECT_EQ(ParseBinaryDigits(FormatWord(word)), word & 0xFFFF) << word;
  }
}

}  // namespace
}  // namespace pelmora
