/*
 * Checks ChooseHelpLanguage, which picks the help language from LC_ALL, LC_MESSAGES and LANG in
 * that order. The first variable that is set and not empty decides: Japanese when its value begins
 * with lowercase "ja", and English otherwise, including when none is set.
 */
#include "batch/usage_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelmora::batch {
namespace {

TEST(UsageTextTest, LanguageFollowsTheFirstLocaleVariableSet) {
  struct Row {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    HelpLanguage language;
  };
  // Short names keep each table row on one line.
  constexpr auto ja = HelpLanguage::Japanese;
  constexpr auto en = HelpLanguage::English;
  const std::vector<Row> rows = {
      {nullptr, nullptr, nullptr, en},
      {nullptr, nullptr, "ja_JP.UTF-8", ja},
      {nullptr, nullptr, "ja", ja},
      {nullptr, nullptr, "en_US.UTF-8", en},
      {nullptr, nullptr, "C", en},
      // LC_ALL outranks LC_MESSAGES, which outranks LANG.
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", en},
      {"ja_JP.eucJP", "C", "C", ja},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", ja},
      {nullptr, "en_GB", "ja_JP", en},
      // An empty variable counts as unset.
      {"", "", "ja_JP.UTF-8", ja},
      {"", "ja_JP", "C", ja},
      // Only the beginning counts.
      {nullptr, nullptr, "JA_JP", en},
      {nullptr, nullptr, "en_JA", en},
  };
  for (const Row& row : rows) {
    // An unset variable prints as "-", so a failing row can be told apart from one holding empty
    // strings.
    SCOPED_TRACE(std::string(row.lcAll ? row.lcAll : "-") + " " +
                 (row.lcMessages ? row.lcMessages : "-") + " " + (row.lang ? row.lang : "-"));
    EXPECT_EQ(ChooseHelpLanguage(row.lcAll, row.lcMessages, row.lang), row.language);
  }
}

}  // namespace
}  // namespace pelmora::batch
