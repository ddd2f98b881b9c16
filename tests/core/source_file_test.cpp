#include "core/files/source_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/assembler/sample_program.h"

namespace pelmora {
namespace {

using namespace std::string_literals;

std::u16string SampleText() { return std::u16string(kSampleProgram); }

std::string SampleBytes() {
  const std::u16string text = SampleText();
  return std::string(text.begin(), text.end());
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string text;
};

TEST(SourceFile, DecodesKnownByteSequences) {
  const DecodeCase cases[] = {
      {"empty file", "", u""},
      {"sample", SampleBytes(), SampleText()},
      {"LF only", "a\nb\n", u"a\r\nb\r\n"},
      {"CR only", "a\rb\r", u"a\r\nb\r\n"},
      {"LF CR is two breaks", "a\n\rb", u"a\r\n\r\nb"},
      {"CR CR LF", "a\r\r\nb", u"a\r\n\r\nb"},
      {"no final break", "a\r\nb", u"a\r\nb"},
      {"double-byte code page 932", "\x8d\x87\x8c\x76\r\n", u"合計\r\n"},
      {"invalid code page 932 bytes", "a\x80z\x83", u"a\uFFFDz\uFFFD"},
      {"UTF-8 with mark", "\xEF\xBB\xBF\xE5\x90\x88\xE8\xA8\x88\n", u"合計\r\n"},
      {"UTF-8 mark only", "\xEF\xBB\xBF", u""},
      {"invalid UTF-8 after the mark",
       "\xEF\xBB\xBF"
       "a\x80"
       "b\xE3\x81",
       u"a\uFFFDb\uFFFD"},
      {"the same UTF-8 bytes without the mark", "\xC3\xA9", u"ﾃｩ"},
      {"UTF-16LE with mark",
       "\xFF\xFE"
       "A\0\x08\x54\x08\x8A\n\0"s,
       u"A合計\r\n"},
      {"UTF-16BE with mark",
       "\xFE\xFF"
       "\0A\x54\x08\x8A\x08\0\r"s,
       u"A合計\r\n"},
      {"UTF-16LE odd trailing byte",
       "\xFF\xFE"
       "A\0B"s,
       u"A"},
      {"UTF-16BE odd trailing byte",
       "\xFE\xFF"
       "\0AB"s,
       u"A"},
      {"UTF-16LE surrogate pair",
       "\xFF\xFE"
       "\x3D\xD8\x00\xDE"s,
       u"\U0001F600"},
      {"UTF-16LE lone surrogate",
       "\xFF\xFE"
       "\x3D\xD8"
       "a\0"s,
       u"\uFFFDa"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeSourceFile(c.bytes), c.text);
  }
}

struct EncodeCase {
  const char* name;
  std::u16string text;
  std::string bytes;
};

TEST(SourceFile, EncodesInCodePage932OrElseUtf8WithMark) {
  const EncodeCase cases[] = {
      {"empty pane", u"", ""},
      {"sample", SampleText(), SampleBytes()},
      {"no final break", u"a\r\nb", "a\r\nb"},
      {"double-byte text", u"合計\r\n", "\x8d\x87\x8c\x76\r\n"},
      {"emoji", u"a\U0001F600\r\n",
       "\xEF\xBB\xBF"
       "a\xF0\x9F\x98\x80\r\n"},
      {"Hangul", u"합계", "\xEF\xBB\xBF\xED\x95\xA9\xEA\xB3\x84"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeSourceFile(c.text), c.bytes);
  }
}

TEST(SourceFile, SampleIs134AsciiBytes) {
  const std::string bytes = EncodeSourceFile(SampleText());
  EXPECT_EQ(bytes.size(), 134u);
  for (char b : bytes) EXPECT_LT(static_cast<unsigned char>(b), 0x80);
}

TEST(SourceFile, SavedTextReadsBackExactly) {
  const struct {
    const char* name;
    std::u16string text;
  } cases[] = {
      {"sample", SampleText()},
      {"empty", u""},
      {"no final break", u"load A\r\nstop"},
      {"empty lines", u"\r\n\r\n"},
      {"double-byte text", u"ラベル　合計 -8\r\n①ｱ～\r\n"},
      {"emoji", u"A \U0001F600 -8\r\n"},
      {"mixed with Hangul", u"合計\r\n한글\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeSourceFile(EncodeSourceFile(c.text)), c.text);
  }
}

TEST(SourceFile, ReadTextIsSavedWithCrLfInCodePage932) {
  const struct {
    const char* name;
    std::string read;
    std::string saved;
  } cases[] = {
      {"LF only", "a\nb\n", "a\r\nb\r\n"},
      {"CR only", "a\rb", "a\r\nb"},
      {"UTF-8 with mark", "\xEF\xBB\xBF\xE5\x90\x88\n", "\x8d\x87\r\n"},
      {"UTF-16LE with mark",
       "\xFF\xFE"
       "a\0\n\0"s,
       "a\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeSourceFile(DecodeSourceFile(c.read)), c.saved);
  }
}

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
