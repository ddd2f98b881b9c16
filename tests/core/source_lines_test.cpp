#include "core/source_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

TEST(SourceLinesTest, SplitsAsTheSourcePaneCountsLines) {
  struct Row {
    std::u16string text;
    std::vector<std::u16string> lines;
  };
  const std::vector<Row> rows = {
      {u"", {}},
      {u"\r\n", {u""}},
      {u"load A", {u"load A"}},
      {u"load A\r\n", {u"load A"}},
      {u"load A\r\nstop", {u"load A", u"stop"}},
      {u"a\r\n\r\nb\r\n", {u"a", u"", u"b"}},
      {u"a\r\n\r\n", {u"a", u""}},
      // Only CR LF separates; the file reader has made every break CR LF.
      {u"a\rb\nc", {u"a\rb\nc"}},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(SplitSourceLines(rows[i].text), rows[i].lines);
  }
}

}  // namespace
}  // namespace pelmora
