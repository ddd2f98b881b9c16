#include "core/text/file_name_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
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

// For people, every control character is escaped after decoding, and a
// backslash is doubled, so no name forges a line, reaches the terminal as an
// escape sequence or prints as another name does.
TEST(FileNameTextTest, EscapesControlCharactersForPeople) {
  struct Row {
    std::string name;
    std::string fileName;  // ShownFileName
    std::string label;     // ShownLabel of the same bytes
  };
  const std::vector<Row> rows = {
      {"a\nb", "a\\nb", "a\\nb"},
      {"\r\t", "\\r\\t", "\\r\\t"},
      {std::string("a\0b", 3), "a\\x00b", "a\\x00b"},
      {"\x1B[31m", "\\x1B[31m", "\\x1B[31m"},
      {"\x1F\x7F", "\\x1F\\x7F", "\\x1F\\x7F"},
      // A literal backslash, and the text that an escaped byte would print.
      {"a\\b", "a\\\\b", "a\\\\b"},
      {"\\xFF", "\\\\xFF", "\\\\xFF"},
      // U+0085 and U+009F in UTF-8; a label's bytes are code page 932, where
      // C2 is the half-width katakana ﾂ.
      {"\xC2\x85|\xC2\x9F", "\\x85|\\x9F", "ﾂ\\x85|ﾂ\\x9F"},
      // ソ is 83 5C in code page 932: its second byte is no backslash.
      {"\x83\x5C.pel", "ソ.pel", "ソ.pel"},
      {"\x83\x5C\n", "ソ\\n", "ソ\\n"},
      // Bytes neither form decodes stay single escapes.
      {"a\xFF", "a\\xFF", "a\\xFF"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fileName);
    EXPECT_EQ(ShownFileName(row.name), row.fileName);
    EXPECT_EQ(ShownLabel(row.name), row.label);
  }
  EXPECT_EQ(EscapedText("課題\t\\1"), "課題\\t\\\\1");
  EXPECT_EQ(EscapedText("\xFF"), "\\xFF");
}

// In JSON a label is decoded from code page 932; a byte that does not decode
// is escaped, so two labels never become the same key.
TEST(FileNameTextTest, LabelsKeepEveryByte) {
  struct Row {
    std::string label;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"Sum", "Sum"},
      {"\x8D\x87\x8C\x76", "合計"},
      {"\x83\x5C", "ソ"},
      {"a\\b", "a\\b"},
      {"a\n", "a\n"},
      // A lone lead byte at the end, and bytes code page 932 does not use.
      {"\x8D\x87\x8C", "合\\x8C"},
      {"\x8D", "\\x8D"},
      {"\xFD\xFE", "\\xFD\\xFE"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(LabelText(row.label), row.text);
  }
  EXPECT_NE(LabelText("\x8D"), LabelText("\x8C"));
}

}  // namespace
}  // namespace pelmora
