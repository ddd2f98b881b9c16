#include "core/assembler/data_value.h"

#include <gtest/gtest.h>

#include <string>

#include "core/assembler/instruction_guide.h"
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
      {"-0x00000000FFFFFFFF", 1},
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
  // Nine digits after the leading zeros are too many.
  for (const char* text : {"$000100000000", "0x0000000100000000"}) {
    EXPECT_THROW(ParseDataValue(text), ConversionError) << text;
  }
}

// Every example the instruction list gives is a data value that parses;
// the note in brackets after the examples is not one.
TEST(ParseDataValue, ReadsTheInstructionListsExamples) {
  for (const DataFormHelp& form : kDataFormHelp) {
    std::u16string_view examples = form.Examples.substr(0, form.Examples.find(u'（'));
    while (!examples.empty()) {
      const std::size_t gap = examples.find(u'　');
      const std::u16string_view example = examples.substr(0, gap);
      const std::string narrow(example.begin(), example.end());
      EXPECT_NO_THROW(ParseDataValue(narrow)) << narrow;
      if (gap == std::u16string_view::npos) break;
      examples.remove_prefix(gap + 1);
    }
  }
}

}  // namespace
}  // namespace pelmora
