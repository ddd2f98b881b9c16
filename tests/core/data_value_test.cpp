#include "core/assembler/data_value.h"

#include <gtest/gtest.h>

#include "core/text/conversion_error.h"

namespace pelmora {
namespace {

TEST(ParseDataValue, ReadsSignedDecimalAndHexadecimal) {
  const std::pair<const char*, Cell> cases[] = {
      {"0", 0},
      {"-8", -8},
      {"+5", 5},
      {"010", 10},
      {"-1", -1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$FFFF", 65535},
      {"$FFFFFFFF", -1},
      {"0x80000000", -2147483647 - 1},
      {"-$FFFFFFFF", 1},
      {"x1F", 31},
      {"X1f", 31},
      {"0X10", 16},
      {"-0x10", -16},
      {"0x7FFFFFFF", 2147483647},
      {"$000000001", 1},  // leading zeros do not count against the eight digits
      {"+$a", 10},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseDataValue(text), value) << text;
}

TEST(ParseDataValue, RejectsEverythingElse) {
  const char* const cases[] = {
      "",           "-",
      "+",          "$",
      "0x",         "x",
      "2147483648", "-2147483649",
      "$100000000", "1.5",
      "1e3",        "- 5",
      "5;",         "1 2",
      "--5",        "+-5",
      "1,000",      "A",
      "0xG",        "$-1",
      "\x82\x54",  // full-width 5
      "0b101",      "99999999999999999999",
  };
  for (const char* text : cases) EXPECT_THROW(ParseDataValue(text), ConversionError) << text;
}

}  // namespace
}  // namespace pelmora
