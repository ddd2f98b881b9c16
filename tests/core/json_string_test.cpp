#include "core/text/json_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

TEST(JsonStringTest, EscapesWhatJsonRequires) {
  struct Row {
    std::string text;
    std::string json;
  };
  const std::vector<Row> rows = {
      {"", R"("")"},
      {"plain 0:1", R"("plain 0:1")"},
      {"a\"b", R"("a\"b")"},
      {"a\\b", R"("a\\b")"},
      {"/", R"("/")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\0\x01\x1F", 3), R"("\u0000\u0001\u001f")"},
      {"\x7F", "\"\x7F\""},
      // Non-ASCII stays as UTF-8, a character outside the BMP included.
      {"合計はありません : 7", "\"合計はありません : 7\""},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
      // Ill-formed UTF-8 (a file name's raw bytes) becomes U+FFFD.
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"\xE5\x90", "\"\xEF\xBF\xBD\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    EXPECT_EQ(JsonString(row.text), row.json);
  }
}

}  // namespace
}  // namespace pelmora
