// The program source file format: the source pane's whole text, lines
// separated by CR LF, in code page 932 without a byte order mark, or in UTF-8
// with its mark when code page 932 would not keep the text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/platform.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// The encoding a file was read in.
enum class SourceEncoding { CodePage932, Utf8WithMark, Utf8WithoutMark, Utf16Le, Utf16Be };

// A file's text as the source pane takes it, with what the reader did to it.
struct SourceText {
  WideText Text;
  SourceEncoding Encoding = SourceEncoding::CodePage932;
  // A paragraph separator (U+2029) or one of the two characters that the
  // window's text panes take as block breaks (U+FDD0, U+FDD1) stood in the
  // text and became U+FFFD: a pane cannot keep them inside a line.
  bool ReplacedSeparators = false;
};

// FF FE is UTF-16 little-endian, FE FF UTF-16 big-endian, EF BB BF UTF-8.
// An unmarked file is UTF-8 when it is well-formed UTF-8 and holds a byte
// above 7F; any other unmarked file is code page 932.
SourceEncoding DetectSourceEncoding(std::string_view bytes);

// Decodes a file's bytes in their detected encoding, after its mark. Invalid
// bytes are replaced, a single byte left at the end of UTF-16 is ignored,
// every line break (CR LF, lone LF, lone CR) becomes CR LF, and the three
// separators above become U+FFFD.
SourceText DecodeSource(std::string_view bytes);

// The text alone of DecodeSource.
WideText DecodeSourceFile(std::string_view bytes);

// Reads and decodes a whole file; throws FileError naming the file and the
// reason, always as "…を開けません: …". The window and the command-line
// runner both read programs through this.
SourceText ReadSourceFile(const std::filesystem::path& path, Platform& platform = SystemPlatform());

// The encoding a save writes: UTF-8 with its mark for a text read as
// unmarked UTF-8, so that it reads back the same here and in the editor
// that wrote it, and for a text that code page 932 cannot hold or whose code
// page 932 bytes would read back as UTF-8; code page 932 otherwise.
SourceEncoding SaveEncoding(std::u16string_view text, SourceEncoding readAs);

// Encodes the pane's text as it stands, in SaveEncoding(text, readAs).
std::string EncodeSourceFile(std::u16string_view text,
                             SourceEncoding readAs = SourceEncoding::CodePage932);

// The status note after opening a file: that it was read as UTF-8 and will
// be saved with a mark, and that separators were replaced; empty when there
// is nothing to say.
WideText OpenedFileNote(const SourceText& read);

// The status note after a save: that it wrote UTF-8 with its mark because
// code page 932 would not keep the text; empty otherwise, and for a text read
// as unmarked UTF-8, whose open note said so already.
WideText SavedFileNote(std::u16string_view text, SourceEncoding readAs);

// A text pane separates its lines by LF, a program file's text by CR LF;
// both front ends convert between the two with these.
WideText FileTextOfPaneText(std::u16string_view paneText);
WideText PaneTextOfFileText(std::u16string_view fileText);

// The lines of a program's whole text, as the assembler reads them: lines
// separated by CR LF, no empty line after a final line break, no lines in an
// empty text. The window and the command-line runner both read programs so.
// The split stops after `maxLines` lines.
std::vector<WideText> SplitSourceLines(
    std::u16string_view text, std::size_t maxLines = std::numeric_limits<std::size_t>::max());
// How many lines SplitSourceLines gives a text of `lineBreaks` line breaks
// whose part after the last break is empty or not, for a front end that
// keeps its text's lines and need not hand the whole text over to count.
std::size_t SourceLineCount(std::size_t lineBreaks, bool lastPartEmpty);

}  // namespace pelmora
