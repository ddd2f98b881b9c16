/*
 * Tests ParseBatchOptions, which turns pelmora-run's command line into BatchOptions. Each valued
 * option may be written as "--name value" or "--name=value". Other arguments become Files in
 * order, and "--" ends the options. Counts must be plain decimal digits within 64 bits, while the
 * program counter and patch texts are kept as UTF-16 text to be read later. Each malformed line
 * listed throws UsageError.
 */
#include "batch/batch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora::batch {
namespace {

using Args = std::vector<std::string>;

TEST(BatchOptionsTest, ReadsEveryOptionInEitherForm) {
  const BatchOptions options =
      ParseBatchOptions({"a.pel", "--pc", "101", "--patch=0010:1", "--patch", "0011:10",
                         "--steps=3", "--max-instructions", "500", "--json", "b.pel"});
  EXPECT_EQ(options.Files, (Args{"a.pel", "b.pel"}));
  EXPECT_EQ(options.ProgramCounterText, std::u16string(u"101"));
  EXPECT_EQ(options.Patches, (std::vector<std::u16string>{u"0010:1", u"0011:10"}));
  EXPECT_EQ(options.Steps, 3u);
  EXPECT_EQ(options.InstructionLimit, 500u);
  EXPECT_TRUE(options.Json);
}

TEST(BatchOptionsTest, DefaultsLeaveTheWindowsStartingState) {
  const BatchOptions options = ParseBatchOptions({"a.pel"});
  // Options left out stay empty or false, so later code can tell "not given" from 0.
  EXPECT_FALSE(options.ProgramCounterText);
  EXPECT_TRUE(options.Patches.empty());
  EXPECT_FALSE(options.Steps);
  EXPECT_EQ(options.InstructionLimit, kDefaultInstructionLimit);
  EXPECT_FALSE(options.Json);
}

TEST(BatchOptionsTest, ValuesAreTakenAsTheyStand) {
  // An empty program counter text is a value (it reads as 0), a value may
  // begin with "-", and field texts are UTF-8 on the command line.
  EXPECT_EQ(ParseBatchOptions({"--pc", "", "a"}).ProgramCounterText, std::u16string());
  EXPECT_EQ(ParseBatchOptions({"--pc", "-1", "a"}).ProgramCounterText, std::u16string(u"-1"));
  EXPECT_EQ(ParseBatchOptions({"--patch",
                               "0010\xEF\xBC\x9A"
                               "1",
                               "a"})
                .Patches.at(0),
            u"0010\uFF1A1");
  // An explicit 0 is kept, which differs from leaving --steps out.
  EXPECT_EQ(ParseBatchOptions({"--steps", "0", "a"}).Steps, 0u);
  // The largest 64-bit unsigned value is accepted; one more is refused in the rows below.
  EXPECT_EQ(ParseBatchOptions({"--max-instructions=18446744073709551615", "a"}).InstructionLimit,
            18446744073709551615u);
}

TEST(BatchOptionsTest, DoubleDashAndLoneDashAreFiles) {
  // After "--", "--json" is a file name and does not set Json, while "-" is a file anywhere.
  EXPECT_EQ(ParseBatchOptions({"--", "--json", "-"}).Files, (Args{"--json", "-"}));
  EXPECT_FALSE(ParseBatchOptions({"--", "--json"}).Json);
  EXPECT_EQ(ParseBatchOptions({"-"}).Files, (Args{"-"}));
}

TEST(BatchOptionsTest, HelpAndVersionNeedNoFile) {
  // These three stand alone without a file, whereas an empty command line is refused.
  EXPECT_TRUE(ParseBatchOptions({"--help"}).Help);
  EXPECT_TRUE(ParseBatchOptions({"-h"}).Help);
  EXPECT_TRUE(ParseBatchOptions({"--version"}).Version);
}

TEST(BatchOptionsTest, RejectsBadCommandLines) {
  // The rows cover: no arguments, an option without a file, unknown long and short options, a
  // value on a flag, and an option missing its value at the end. They also cover --steps with a
  // sign, a space, trailing text or nothing after "=", an overflow, and an exponent.
  const std::vector<Args> rows = {
      {},
      {"--json"},
      {"--frobnicate", "a"},
      {"-x", "a"},
      {"--json=yes", "a"},
      {"a", "--pc"},
      {"a", "--patch"},
      {"--steps", "-1", "a"},
      {"--steps", "+1", "a"},
      {"--steps", " 1", "a"},
      {"--steps", "1x", "a"},
      {"--steps=", "a"},
      {"--max-instructions", "18446744073709551616", "a"},
      {"--max-instructions", "1e3", "a"},
  };
  for (const Args& row : rows) {
    std::string joined;
    // Brackets make empty arguments and spaces visible in the failure trace.
    for (const std::string& arg : row) joined += "[" + arg + "]";
    SCOPED_TRACE(joined);
    EXPECT_THROW(ParseBatchOptions(row), UsageError);
  }
}

}  // namespace
}  // namespace pelmora::batch
