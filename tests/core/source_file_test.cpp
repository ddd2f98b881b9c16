/*
 * Tests how source files are read and saved. DecodeSource takes raw bytes and returns the text,
 * the encoding it chose, and whether it replaced separators. A byte-order mark selects UTF-8 or
 * UTF-16. Unmarked bytes are read as UTF-8 when they form complete UTF-8 sequences with a
 * non-ASCII letter, and as code page 932 otherwise, as the cases show. Every break becomes CR LF,
 * and paragraph separators and U+FDD0 or U+FDD1 become U+FFFD. EncodeSourceFile writes code page
 * 932 when that keeps the text and the read encoding allows it, and otherwise writes UTF-8 with a
 * mark; the notes report both choices.
 */
#include "core/files/source_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/assembler/sample_program.h"

namespace pelmora {
namespace {

using namespace std::string_literals;

// SampleBytes narrows each code unit to one char, which gives the right bytes only because the
// sample is ASCII, as SampleIs134AsciiBytes checks.
std::u16string SampleText() { return std::u16string(kSampleProgram); }

std::string SampleBytes() {
  const std::u16string text = SampleText();
  return std::string(text.begin(), text.end());
}

using Enc = SourceEncoding;

// Replaced defaults to false, so only the separator rows need to set it.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string text;
  Enc encoding;
  bool replaced = false;
};

TEST(SourceFile, DecodesKnownByteSequences) {
  // A lone LF or lone CR is one break each, so LF CR gives two breaks, and CR CR LF gives a CR
  // break followed by a CR LF break. A trailing 0x83 lead byte with no second byte becomes U+FFFD.
  // An odd last byte in UTF-16 is dropped, while a lone surrogate becomes U+FFFD. The two bytes E5
  // 80 are not complete UTF-8, so they fall back to code page 932 and read as one letter.
  const DecodeCase cases[] = {
      {"empty file", "", u"", Enc::CodePage932},
      {"sample", SampleBytes(), SampleText(), Enc::CodePage932},
      {"LF only", "a\nb\n", u"a\r\nb\r\n", Enc::CodePage932},
      {"CR only", "a\rb\r", u"a\r\nb\r\n", Enc::CodePage932},
      {"LF CR is two breaks", "a\n\rb", u"a\r\n\r\nb", Enc::CodePage932},
      {"CR CR LF", "a\r\r\nb", u"a\r\n\r\nb", Enc::CodePage932},
      {"no final break", "a\r\nb", u"a\r\nb", Enc::CodePage932},
      {"double-byte code page 932", "\x8d\x87\x8c\x76\r\n", u"合計\r\n", Enc::CodePage932},
      {"invalid code page 932 bytes", "a\x80z\x83", u"a\uFFFDz\uFFFD", Enc::CodePage932},
      // Each of these words is also a valid code page 932 byte string in UTF-8.
      {"カウンタ in code page 932", "\x83\x4A\x83\x45\x83\x93\x83\x5E", u"カウンタ",
       Enc::CodePage932},
      {"カウンタ in UTF-8 without mark", "\xE3\x82\xAB\xE3\x82\xA6\xE3\x83\xB3\xE3\x82\xBF",
       u"カウンタ", Enc::Utf8WithoutMark},
      {"答え in code page 932", "\x93\x9A\x82\xA6 5\r\n", u"答え 5\r\n", Enc::CodePage932},
      {"答え in UTF-8 without mark", "\xE7\xAD\x94\xE3\x81\x88 5\n", u"答え 5\r\n",
       Enc::Utf8WithoutMark},
      {"値 in code page 932", "\x92\x6C", u"値", Enc::CodePage932},
      {"値 in UTF-8 without mark", "\xE5\x80\xA4", u"値", Enc::Utf8WithoutMark},
      {"a two-byte UTF-8 letter without mark", "\xC3\xA9", u"é", Enc::Utf8WithoutMark},
      // ﾃｽ is a UTF-8 letter, but ﾄ alone is no UTF-8 sequence.
      {"half-width katakana, not UTF-8", "\xC3\xBD\xC4", u"ﾃｽﾄ", Enc::CodePage932},
      {"UTF-8 cut short is code page 932", "\xE5\x80", u"蛟", Enc::CodePage932},
      {"UTF-8 with mark", "\xEF\xBB\xBF\xE5\x90\x88\xE8\xA8\x88\n", u"合計\r\n", Enc::Utf8WithMark},
      {"UTF-8 mark only", "\xEF\xBB\xBF", u"", Enc::Utf8WithMark},
      {"invalid UTF-8 after the mark",
       "\xEF\xBB\xBF"
       "a\x80"
       "b\xE3\x81",
       u"a\uFFFDb\uFFFD", Enc::Utf8WithMark},
      {"UTF-16LE with mark",
       "\xFF\xFE"
       "A\0\x08\x54\x08\x8A\n\0"s,
       u"A合計\r\n", Enc::Utf16Le},
      {"UTF-16BE with mark",
       "\xFE\xFF"
       "\0A\x54\x08\x8A\x08\0\r"s,
       u"A合計\r\n", Enc::Utf16Be},
      {"UTF-16LE odd trailing byte",
       "\xFF\xFE"
       "A\0B"s,
       u"A", Enc::Utf16Le},
      {"UTF-16BE odd trailing byte",
       "\xFE\xFF"
       "\0AB"s,
       u"A", Enc::Utf16Be},
      {"UTF-16LE surrogate pair",
       "\xFF\xFE"
       "\x3D\xD8\x00\xDE"s,
       u"\U0001F600", Enc::Utf16Le},
      {"UTF-16LE lone surrogate",
       "\xFF\xFE"
       "\x3D\xD8"
       "a\0"s,
       u"\uFFFDa", Enc::Utf16Le},
      // A text pane would break the line at these; the file would not.
      {"paragraph separator",
       "\xEF\xBB\xBF"
       "X 5\xE2\x80\xA9  load X\r\n  stop\r\n",
       u"X 5\uFFFD  load X\r\n  stop\r\n", Enc::Utf8WithMark, true},
      {"U+FDD0 and U+FDD1 without mark",
       "a\xEF\xB7\x90"
       "b\xEF\xB7\x91",
       u"a\uFFFDb\uFFFD", Enc::Utf8WithoutMark, true},
      {"paragraph separator in UTF-16BE",
       "\xFE\xFF"
       "\0a\x20\x29"s,
       u"a\uFFFD", Enc::Utf16Be, true},
      {"line separator stays",
       "a\xE2\x80\xA8"
       "b",
       u"a\u2028b", Enc::Utf8WithoutMark},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All three fields are checked for every row, so a right text with a wrong guess of encoding
    // still fails.
    const SourceText read = DecodeSource(c.bytes);
    EXPECT_EQ(read.Text, c.text);
    EXPECT_EQ(read.Encoding, c.encoding);
    EXPECT_EQ(read.ReplacedSeparators, c.replaced);
  }
}

// ReadAs defaults to code page 932, so a row names it only when the file was read another way.
struct EncodeCase {
  const char* name;
  std::u16string text;
  std::string bytes;
  Enc readAs = Enc::CodePage932;
};

TEST(SourceFile, EncodesInCodePage932OrElseUtf8WithMark) {
  // Hangul and the emoji have no code page 932 bytes, so they go to UTF-8 with a mark. ﾃｩ would be
  // written as C3 A9, which the reader would take as é, so it also gets a mark. Text read as
  // unmarked UTF-8 always gains the mark, even plain "a". Text read with a UTF-8 mark or as UTF-16
  // goes back to code page 932 when it fits.
  const EncodeCase cases[] = {
      {"empty pane", u"", ""},
      {"sample", SampleText(), SampleBytes()},
      {"no final break", u"a\r\nb", "a\r\nb"},
      {"double-byte text", u"合計\r\n", "\x8d\x87\x8c\x76\r\n"},
      {"emoji", u"a\U0001F600\r\n",
       "\xEF\xBB\xBF"
       "a\xF0\x9F\x98\x80\r\n"},
      {"Hangul", u"합계", "\xEF\xBB\xBF\xED\x95\xA9\xEA\xB3\x84"},
      // Its code page 932 bytes C3 A9 would open as é.
      {"half-width katakana that looks like UTF-8", u"ﾃｩ\r\n",
       "\xEF\xBB\xBF\xEF\xBE\x83\xEF\xBD\xA9\r\n"},
      {"read as UTF-8 without mark", u"値\r\n", "\xEF\xBB\xBF\xE5\x80\xA4\r\n",
       Enc::Utf8WithoutMark},
      {"ASCII read as UTF-8 without mark", u"a",
       "\xEF\xBB\xBF"
       "a",
       Enc::Utf8WithoutMark},
      {"read as UTF-8 with mark", u"値\r\n", "\x92\x6C\r\n", Enc::Utf8WithMark},
      {"read as UTF-16", u"値", "\x92\x6C", Enc::Utf16Le},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeSourceFile(c.text, c.readAs), c.bytes);
  }
}

TEST(SourceFile, SampleIs134AsciiBytes) {
  // Written as code page 932 with no mark, every ASCII code unit is one byte, so the byte count
  // equals the sample's length in code units.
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
      {"half-width katakana", u"ﾃｩ ｶｳﾝﾀ\r\n"},
      {"U+FFFD", u"a\uFFFD\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Round trips text that stays in code page 932, and also text that forces UTF-8 with a mark,
    // so both the writer's choice and the reader's guess must agree.
    EXPECT_EQ(DecodeSourceFile(EncodeSourceFile(c.text)), c.text);
  }
}

TEST(SourceFile, ReadTextIsSavedWithCrLfInItsSaveEncoding) {
  const struct {
    const char* name;
    std::string read;
    std::string saved;
  } cases[] = {
      {"LF only", "a\nb\n", "a\r\nb\r\n"},
      {"CR only", "a\rb", "a\r\nb"},
      {"UTF-8 with mark", "\xEF\xBB\xBF\xE5\x90\x88\n", "\x8d\x87\r\n"},
      {"UTF-8 without mark keeps UTF-8 and gains the mark", "\xE7\xAD\x94\xE3\x81\x88\n",
       "\xEF\xBB\xBF\xE7\xAD\x94\xE3\x81\x88\r\n"},
      {"UTF-16LE with mark",
       "\xFF\xFE"
       "a\0\n\0"s,
       "a\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SourceText read = DecodeSource(c.read);
    // Saves in the encoding the file was read as. A marked UTF-8 file whose text fits returns to
    // code page 932, unmarked UTF-8 stays UTF-8 and gains the mark, and every break is written as
    // CR LF.
    const std::string saved = EncodeSourceFile(read.Text, read.Encoding);
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(DecodeSourceFile(saved), read.Text);
  }
}

TEST(SourceFile, OpenedFileNoteSaysWhatTheReaderDid) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string note;
  } cases[] = {
      {"code page 932", "\x92\x6C", u""},
      {"UTF-8 with mark", "\xEF\xBB\xBF\xE5\x80\xA4", u""},
      {"UTF-8 without mark", "\xE5\x80\xA4",
       u"UTF-8 として開きました。保存は BOM 付き UTF-8 で行います"},
      {"replaced separator", "\xEF\xBB\xBF\xE2\x80\xA9",
       u"段落区切り文字を U+FFFD に置き換えました"},
      {"both", "\xE2\x80\xA9",
       u"UTF-8 として開きました。保存は BOM 付き UTF-8 で行います。"
       u"段落区切り文字を U+FFFD に置き換えました"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The note is empty unless the reader guessed unmarked UTF-8 or replaced a separator; when
    // both apply, the two sentences are joined by "。".
    EXPECT_EQ(OpenedFileNote(DecodeSource(c.bytes)), c.note);
  }
}

TEST(SourceFile, SavedFileNoteSaysWhenCodePage932CannotKeepTheText) {
  // The note appears only when a file read as code page 932 or marked UTF-8 cannot be written back
  // in code page 932. Unmarked UTF-8 gets none, because its open note already spoke of the mark.
  const std::u16string note =
      u"コードページ 932 では保てない文字があるため、BOM 付き UTF-8 で保存しました";
  const struct {
    const char* name;
    std::u16string text;
    SourceEncoding readAs;
    std::u16string note;
  } cases[] = {
      {"code page 932 text", u"合計 5", SourceEncoding::CodePage932, u""},
      {"hangul", u"한", SourceEncoding::CodePage932, note},
      {"half-width pair read back as UTF-8", u"ﾃｩ", SourceEncoding::CodePage932, note},
      {"read with a UTF-8 mark", u"한", SourceEncoding::Utf8WithMark, note},
      {"code page 932 text read with a UTF-8 mark", u"合計", SourceEncoding::Utf8WithMark, u""},
      // The open note has said that it is saved with a mark.
      {"read as unmarked UTF-8", u"한", SourceEncoding::Utf8WithoutMark, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SavedFileNote(c.text, c.readAs), c.note);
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
    // The count from the breaks alone, as the page's gutter asks for it.
    const std::u16string& text = rows[i].text;
    std::size_t breaks = 0;
    for (std::size_t at = text.find(u"\r\n"); at != std::u16string::npos;
         at = text.find(u"\r\n", at + 2)) {
      ++breaks;
    }
    const bool lastPartEmpty = text.empty() || text.ends_with(u"\r\n");
    EXPECT_EQ(SourceLineCount(breaks, lastPartEmpty), rows[i].lines.size());
  }
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

// The pane holds LF breaks and the file holds CR LF, and each row is checked in both directions.
TEST(PaneText, LineBreaksBetweenPaneAndFile) {
  struct Row {
    std::u16string pane;
    std::u16string file;
  };
  const Row rows[] = {
      {u"", u""},
      {u"a\nb\n", u"a\r\nb\r\n"},
      {u"\n\n", u"\r\n\r\n"},
      {u"last line without a break", u"last line without a break"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FileTextOfPaneText(row.pane), row.file);
    EXPECT_EQ(PaneTextOfFileText(row.file), row.pane);
  }
}

}  // namespace
}  // namespace pelmora
