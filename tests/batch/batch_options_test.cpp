/*
 * Tests ParseBatchOptions, which turns an argument list into a BatchOptions: the files, a program
 * counter text, an ordered list of memory edits, step and instruction limits, and the output and
 * grading options. EditTexts flattens the edits into plain strings, so one expectation checks both
 * kinds of edit and their order. The tests cover the "--name value" and "--name=value" forms, the
 * defaults, texts kept as typed, "--" and "-" as files, and help and version with no file. A table
 * lists command lines that must throw UsageError, and a second table checks some exact refusal
 * messages.
 */
#include "batch/batch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora::batch {
namespace {

using Args = std::vector<std::string>;

// The patch texts and settings, in the order given, as one text each.
std::vector<std::string> EditTexts(const BatchOptions& options) {
  // Each edit is either a patch's UTF-16 text or a WordSetting. Both become one string, so a
  // single vector comparison checks the kind, the content and the order together.
  std::vector<std::string> texts;
  for (const MemoryEdit& edit : options.Edits) {
    if (const auto* patch = std::get_if<std::u16string>(&edit)) {
      // Each UTF-16 code unit is narrowed to one char. The patches compared this way are ASCII, so
      // the text reads the same in failure output.
      texts.push_back("patch " + std::string(patch->begin(), patch->end()));
    } else {
      const WordSetting& setting = std::get<WordSetting>(edit);
      // A target with no Address prints "label". A numeric one prints its address after the name
      // as typed, so "0006" becomes "set 0006 6 ...".
      texts.push_back("set " + setting.Target.Name + " " +
                      (setting.Target.Address ? std::to_string(*setting.Target.Address) : "label") +
                      " " + std::to_string(setting.Value));
    }
  }
  return texts;
}

// Options and files may interleave. The two files are collected around the options, and "--patch"
// and "--set" edits keep the relative order they were given in.
TEST(BatchOptionsTest, ReadsEveryOptionInEitherForm) {
  const BatchOptions options = ParseBatchOptions(
      {"a.pel", "--pc", "101", "--patch=0010:1", "--set", "Sum=-3", "--patch", "0011:10",
       "--set=0006=$FF", "--steps=3", "--max-instructions", "500", "--json", "b.pel"});
  EXPECT_EQ(options.Files, (Args{"a.pel", "b.pel"}));
  EXPECT_EQ(options.ProgramCounterText, std::u16string(u"101"));
  // "0006=$FF" gives the name "0006", read as address 6, and "$FF" read as 255. "Sum" is not a
  // number, so it stays a label target with no address.
  EXPECT_EQ(EditTexts(options), (std::vector<std::string>{"patch 0010:1", "set Sum label -3",
                                                          "patch 0011:10", "set 0006 6 255"}));
  EXPECT_EQ(options.Steps, 3u);
  EXPECT_EQ(options.InstructionLimit, 500u);
  EXPECT_TRUE(options.Json);
}

// Feedback, spreadsheet, similarity and trace options are used together with "--assignment" here,
// which is what the rejection rows require.
TEST(BatchOptionsTest, ReadsTheClassOutputOptions) {
  const BatchOptions options =
      ParseBatchOptions({"--assignment", "t.toml", "--feedback", "out", "--xlsx=c.xlsx",
                         "--similar", "--json", "a", "b"});
  EXPECT_EQ(options.FeedbackDirectory, "out");
  EXPECT_EQ(options.XlsxFile, "c.xlsx");
  EXPECT_TRUE(options.Similar);
  const BatchOptions trace =
      ParseBatchOptions({"--assignment", "t.toml", "--trace=2 + 3", "--trace-limit", "0", "a"});
  EXPECT_EQ(trace.TraceCase, "2 + 3");
  EXPECT_EQ(trace.TraceLimit, 0u);
  // With no "--trace-limit", TraceLimit defaults to 1000. The explicit 0 above is kept as 0 and is
  // not replaced by that default.
  EXPECT_EQ(ParseBatchOptions({"--assignment", "t.toml", "--trace", "c", "a"}).TraceLimit, 1000u);
}

// Optional fields stay empty rather than zero, so "not given" is told apart from "--steps 0".
// InstructionLimit is the one shown here that has a value by default.
TEST(BatchOptionsTest, DefaultsLeaveTheWindowsStartingState) {
  const BatchOptions options = ParseBatchOptions({"a.pel"});
  EXPECT_FALSE(options.ProgramCounterText);
  EXPECT_TRUE(options.Edits.empty());
  EXPECT_FALSE(options.AssignmentFile);
  EXPECT_FALSE(options.Steps);
  EXPECT_EQ(options.InstructionLimit, kDefaultInstructionLimit);
  EXPECT_FALSE(options.Json);
}

TEST(BatchOptionsTest, ValuesAreTakenAsTheyStand) {
  // An empty program counter text is a value (it reads as 0), a value may
  // begin with "-", and field texts are UTF-8 on the command line, kept as
  // typed: the field reads them.
  EXPECT_EQ(ParseBatchOptions({"--pc", "", "a"}).ProgramCounterText, std::u16string());
  EXPECT_EQ(ParseBatchOptions({"--pc", "1002", "a"}).ProgramCounterText, std::u16string(u"1002"));
  // "a=b=1" splits at its last "=", giving the name "a=b". "-2147483648" is accepted, while
  // "2147483648" is among the rejected rows.
  EXPECT_EQ(EditTexts(ParseBatchOptions({"--patch", "0010x0000000000000001 tail", "--set",
                                         "A=-2147483648", "--set", "a=b=1", "a"})),
            (std::vector<std::string>{"patch 0010x0000000000000001 tail", "set A label -2147483648",
                                      "set a=b label 1"}));
  EXPECT_EQ(
      std::get<std::u16string>(
          ParseBatchOptions({"--patch", "0010:0000000000000001\xEF\xBC\x9A", "a"}).Edits.at(0)),
      u"0010:0000000000000001\uFF1A");
  EXPECT_EQ(ParseBatchOptions({"--steps", "0", "a"}).Steps, 0u);
  // The largest 64-bit unsigned value is accepted. One more, "18446744073709551616", is rejected
  // in the table below.
  EXPECT_EQ(ParseBatchOptions({"--max-instructions=18446744073709551615", "a"}).InstructionLimit,
            18446744073709551615u);
}

// After "--", every argument is a file, even "--json", so Json stays false. A lone "-" is a file
// with or without "--".
TEST(BatchOptionsTest, DoubleDashAndLoneDashAreFiles) {
  EXPECT_EQ(ParseBatchOptions({"--", "--json", "-"}).Files, (Args{"--json", "-"}));
  EXPECT_FALSE(ParseBatchOptions({"--", "--json"}).Json);
  EXPECT_EQ(ParseBatchOptions({"-"}).Files, (Args{"-"}));
}

// Help and Version are accepted with no file. Otherwise an empty file list is refused, as the {}
// and {"--json"} rows show.
TEST(BatchOptionsTest, HelpAndVersionNeedNoFile) {
  EXPECT_TRUE(ParseBatchOptions({"--help"}).Help);
  EXPECT_TRUE(ParseBatchOptions({"-h"}).Help);
  EXPECT_TRUE(ParseBatchOptions({"--version"}).Version);
}

// Numbers must be plain unsigned digits: a sign, a space, a suffix, an exponent, an empty value or
// an overflow is refused. Other rows cover unknown options, missing values, values on flags,
// grading clashes, repeats and trace limits.
TEST(BatchOptionsTest, RejectsBadCommandLines) {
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
      // Texts that the window's fields refuse whatever the program.
      {"--pc", "-1", "a"},
      {"--pc", "1111111111111111", "a"},
      {"--patch", "8192:0", "a"},
      {"--patch", "001:0000000000000101", "a"},
      {"--patch",
       "0010\xEF\xBC\x9A"
       "1",
       "a"},
      {"--set", "A", "a"},
      {"--set", "=1", "a"},
      {"--set", "A=", "a"},
      {"--set", "A=1.5", "a"},
      {"--set", "A=2147483648", "a"},
      {"--set", "8192=1", "a"},
      {"--set", "00000000099999=1", "a"},
      {"--set", "\xF0\x9F\x98\x80=1", "a"},
      // Grading sets up each case itself.
      {"--assignment", "t.toml", "--pc", "1", "a"},
      {"--assignment", "t.toml", "--set", "A=1", "a"},
      {"--assignment", "t.toml", "--patch", "0000:1", "a"},
      {"--assignment", "t.toml", "--steps", "1", "a"},
      {"--assignment", "t.toml", "--max-instructions", "1", "a"},
      {"--csv", "a"},
      {"--assignment", "t.toml", "--csv", "--json", "a"},
      {"--assignment", "t.toml", "--assignment", "u.toml", "a"},
      {"--assignment=t.toml", "a", "--assignment=t.toml"},
      // A trace is of one file, in place of every report.
      {"--assignment", "t.toml", "--trace", "c", "a", "b"},
      {"--assignment", "t.toml", "--trace", "c"},
      {"--assignment", "t.toml", "--trace", "c", "--json", "a"},
      {"--assignment", "t.toml", "--trace", "c", "--csv", "a"},
      {"--assignment", "t.toml", "--trace", "c", "--feedback", "d", "a"},
      {"--assignment", "t.toml", "--trace", "c", "--xlsx", "x.xlsx", "a"},
      {"--assignment", "t.toml", "--trace", "c", "--similar", "a"},
      {"--assignment", "t.toml", "--trace-limit", "5", "a"},
      {"--assignment", "t.toml", "--trace", "c", "--trace-limit", "-5", "a"},
      {"--assignment", "t.toml", "--feedback=", "a"},
      {"--assignment", "t.toml", "--xlsx=", "a"},
      {"--assignment", "t.toml", "--similar=yes", "a"},
      // The groups go to the plain report or the spreadsheet.
      {"--assignment", "t.toml", "--similar", "--json", "a"},
      {"--assignment", "t.toml", "--similar", "--csv", "a"},
  };
  for (const Args& row : rows) {
    std::string joined;
    // Brackets make empty arguments and spaces visible in the trace; for example {"--steps=", "a"}
    // prints as [--steps=][a].
    for (const std::string& arg : row) joined += "[" + arg + "]";
    SCOPED_TRACE(joined);
    EXPECT_THROW(ParseBatchOptions(row), UsageError);
  }
}

// The refusals that tell a teacher what to write instead.
TEST(BatchOptionsTest, RefusalsSayWhatToDo) {
  struct Row {
    Args args;
    std::string message;
  };
  // Each message is compared verbatim, so a change to the wording in the parser must be matched
  // here.
  const std::vector<Row> rows = {
      {{"--feedback", "out", "a"}, "--feedback は --assignment と一緒に使います"},
      {{"a", "--trace=2 + 3"}, "--trace は --assignment と一緒に使います"},
      {{"--xlsx", "r.xlsx", "a"}, "--xlsx は --assignment と一緒に使います"},
      {{"--similar", "a"}, "--similar は --assignment と一緒に使います"},
      {{"--assignment", "t.toml", "--assignment", "t.toml", "a"},
       "--assignment は 1 回だけ指定します"},
      {{"--assignment", "t.toml", "--xlsx", "r.xlsx", "a", "--xlsx=a"},
       "--xlsx は 1 回だけ指定します"},
      {{"--assignment", "t.toml", "--feedback", "fb", "--feedback=other", "a"},
       "--feedback は 1 回だけ指定します"},
      {{"--assignment", "t.toml", "--max-instructions", "9", "a"},
       "--max-instructions は --assignment と一緒に使えません（課題ファイルの最上位の "
       "max-instructions に書きます）"},
      {{"--assignment", "t.toml", "--steps", "9", "a"},
       "--steps は --assignment と一緒に使えません（課題ファイルのケースに書きます）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    try {
      ParseBatchOptions(row.args);
      // Reached only when the parse did not throw. Any other exception type escapes the catch and
      // also fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), row.message);
    }
  }
}

}  // namespace
}  // namespace pelmora::batch
