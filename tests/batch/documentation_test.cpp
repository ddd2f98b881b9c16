// The options and the assignment keys that pelmora-run knows are the ones
// that both manual pages and both --help texts name, so that none is added
// without its documentation and none is documented that is not there.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/usage_text.h"
#include "core/grading/assignment_keys.h"

namespace pelmora::batch {
namespace {

using Names = std::set<std::string>;

std::string ReadDoc(const std::string& name) {
  std::ifstream in(std::string(PELMORA_SOURCE_DIR) + "/docs/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in backticks on the term lines of the manual's definition lists
// (a line in backticks followed by one that begins ": "), within the lines
// from the heading `from` to the next "## " heading, or all of them.
Names TermNames(const std::string& page, const std::string& from = "") {
  std::istringstream lines(page);
  std::string line;
  std::string previous;
  bool within = from.empty();
  Names names;
  while (std::getline(lines, line)) {
    if (!from.empty() && line.starts_with("## ")) within = line == from;
    if (within && line.starts_with(": ") && previous.starts_with("`")) {
      for (std::size_t at = previous.find('`'); at != std::string::npos;) {
        const std::size_t end = previous.find('`', at + 1);
        if (end == std::string::npos) break;
        names.insert(previous.substr(at + 1, end - at - 1));
        at = previous.find('`', end + 1);
      }
    }
    previous = line;
  }
  return names;
}

Names Options(const Names& names) {
  Names options;
  for (const std::string& name : names) {
    if (name.starts_with("-") && name != "--") options.insert(name);
  }
  return options;
}

Names KnownOptions() {
  Names options;
  for (const BatchOption& option : kBatchOptions) {
    options.insert(std::string(option.Name));
    if (!option.ShortName.empty()) options.insert(std::string(option.ShortName));
  }
  return options;
}

Names KnownKeys() {
  Names keys;
  for (const AssignmentKey& key : kAssignmentKeys) {
    keys.insert(key.Id == AssignmentKeyId::Case ? "[[case]]" : std::string(key.Name));
  }
  return keys;
}

// The lines of the help after the heading, up to the first empty line.
std::vector<std::string> Section(const std::string& help, const std::string& heading) {
  std::istringstream lines(help.substr(help.find(heading)));
  std::string line;
  std::getline(lines, line);
  std::vector<std::string> section;
  while (std::getline(lines, line) && !line.empty()) section.push_back(line);
  return section;
}

// The options that begin the lines of the help's list of options.
Names HelpOptions(const std::string& help, const std::string& heading) {
  static const std::regex option(R"(^ +(-[a-z]|--[a-z-]+)(, (--[a-z-]+))?( |$))");
  Names options;
  for (const std::string& line : Section(help, heading)) {
    std::smatch match;
    if (!std::regex_search(line, match, option)) continue;
    if (match[1] != "--") options.insert(match[1]);
    if (match[3].matched) options.insert(match[3]);
  }
  return options;
}

// The keys that begin the lines of the help's list of keys, a case's one
// step further in.
Names HelpKeys(const std::string& help, const std::string& heading) {
  static const std::regex key(R"(^ {2,4}([a-z][a-z-]*|\[\[case\]\])( {2,}|$))");
  Names keys;
  for (const std::string& line : Section(help, heading)) {
    std::smatch match;
    if (std::regex_search(line, match, key)) keys.insert(match[1]);
  }
  return keys;
}

TEST(DocumentationTest, ManualsNameEveryOptionAndKey) {
  struct Page {
    const char* file;
    const char* grading;  // the heading of its section on grading
  };
  for (const Page page :
       {Page{"pelmora-run.1.md", "## GRADING"}, Page{"pelmora-run.ja.1.md", "## 採点"}}) {
    SCOPED_TRACE(page.file);
    const std::string text = ReadDoc(page.file);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(Options(TermNames(text)), KnownOptions());
    EXPECT_EQ(TermNames(text, page.grading), KnownKeys());
  }
}

TEST(DocumentationTest, HelpNamesEveryOptionAndKey) {
  struct Help {
    HelpLanguage language;
    const char* options;  // the headings of its lists
    const char* keys;
  };
  for (const Help help : {Help{HelpLanguage::English, "\nOptions:", "Assignment file keys"},
                          Help{HelpLanguage::Japanese, "\nオプション:", "課題ファイルのキー"}}) {
    SCOPED_TRACE(help.keys);
    const std::string& text = UsageText(help.language);
    EXPECT_EQ(HelpOptions(text, help.options), KnownOptions());
    EXPECT_EQ(HelpKeys(text, help.keys), KnownKeys());
  }
}

}  // namespace
}  // namespace pelmora::batch
