#include "batch/file_name_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora::batch {
namespace {

TEST(FileNameTextTest, KeepsUtf8DecodesCodePage932AndEscapesTheRest) {
  struct Row {
    std::string name;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"", ""},
      {"students/taro.pel", "students/taro.pel"},
      {"課題3/山田.pel", "課題3/山田.pel"},
      // 山田.pel as a zip made on Japanese Windows stores it, in code page 932.
      {"\x8E\x52\x93\x63.pel", "山田.pel"},
      // Half-width katakana are single bytes in code page 932.
      {"\xB6\xC0.pel", "ｶﾀ.pel"},
      // Neither: a lone lead byte at the end, a byte no code page 932 uses.
      {"a\x82", "a\\x82"},
      {"\xFF\xFE.pel", "\\xFF\\xFE.pel"},
      // Valid UTF-8 characters stay beside the escaped bytes.
      {"山\xFF", "山\\xFF"},
      // Overlong forms and surrogates are not UTF-8.
      {"\xC0\xAF\xFF", "\\xC0\\xAF\\xFF"},
      {"\xED\xA0\x80\xFF", "\\xED\\xA0\\x80\\xFF"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FileNameText(row.name), row.text);
  }
}

}  // namespace
}  // namespace pelmora::batch
