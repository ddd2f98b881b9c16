/*
 * Turns a program file's bytes into the source pane's text, and back again. Reading detects the
 * encoding from a mark, or else from whether the bytes are well-formed UTF-8 holding a byte above
 * 7F. It then decodes the bytes after the mark, makes every line break CR LF, replaces the three
 * block separators with U+FFFD, and records what it did in SourceText. Saving chooses code page
 * 932 or marked UTF-8 through SaveEncoding, which EncodeSourceFile and SavedFileNote both consult,
 * so the note always matches the bytes written. The remaining functions convert between the pane's
 * LF text and the file's CR LF text, and split CR LF text into lines.
 */
#include "core/files/source_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <new>

#include "core/files/file_bytes.h"
#include "core/messages.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// CR LF stays; a lone LF or a lone CR becomes CR LF.
WideText UnifyLineBreaks(std::u16string_view text) {
  WideText out;
  // The extra eighth is only a reservation guess for lone breaks that grow to two units.
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A CR takes a following LF with it, so "a\rb\nc\r\n" becomes "a\r\nb\r\nc\r\n" with no
    // doubled break.
    if (c == u'\r') {
      out += u"\r\n";
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == u'\n') {
      out += u"\r\n";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool HoldsNonAscii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
}

// The number of mark bytes that DecodeSource skips; unmarked encodings skip none. These counts
// must match the marks that DetectSourceEncoding tests.
std::size_t MarkSize(SourceEncoding encoding) {
  switch (encoding) {
    case SourceEncoding::Utf16Le:
    case SourceEncoding::Utf16Be:
      return 2;
    case SourceEncoding::Utf8WithMark:
      return kUtf8Mark.size();
    case SourceEncoding::Utf8WithoutMark:
    case SourceEncoding::CodePage932:
      break;
  }
  return 0;
}

WideText DecodeAs(SourceEncoding encoding, std::string_view bytes) {
  switch (encoding) {
    case SourceEncoding::Utf16Le:
      return Utf16BytesToUtf16(bytes, std::endian::little);
    case SourceEncoding::Utf16Be:
      return Utf16BytesToUtf16(bytes, std::endian::big);
    case SourceEncoding::Utf8WithMark:
    case SourceEncoding::Utf8WithoutMark:
      return Utf8ToUtf16(bytes);
    case SourceEncoding::CodePage932:
      break;
  }
  return ToWide(bytes);
}

// A text pane makes a block break of each of these, so a line holding one
// would become two lines in the window but stay one in the file.
bool IsBlockSeparator(char16_t c) { return c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1'; }

// Runs on the final text after line breaks are unified, and reports whether anything was replaced
// so that OpenedFileNote can mention it.
bool ReplaceBlockSeparators(WideText& text) {
  bool replaced = false;
  for (char16_t& c : text) {
    if (IsBlockSeparator(c)) {
      c = u'\uFFFD';
      replaced = true;
    }
  }
  return replaced;
}

}  // namespace

SourceEncoding DetectSourceEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LeMark)) return SourceEncoding::Utf16Le;
  if (bytes.starts_with(kUtf16BeMark)) return SourceEncoding::Utf16Be;
  if (bytes.starts_with(kUtf8Mark)) return SourceEncoding::Utf8WithMark;
  // Code page 932 text is almost never well-formed UTF-8: its lead bytes
  // 81-9F cannot start a UTF-8 sequence. Plain ASCII reads the same either way.
  if (HoldsNonAscii(bytes) && IsWellFormedUtf8(bytes)) return SourceEncoding::Utf8WithoutMark;
  return SourceEncoding::CodePage932;
}

SourceText DecodeSource(std::string_view bytes) {
  SourceText read;
  read.Encoding = DetectSourceEncoding(bytes);
  // substr drops the mark so that it is not decoded as a character.
  read.Text = UnifyLineBreaks(DecodeAs(read.Encoding, bytes.substr(MarkSize(read.Encoding))));
  read.ReplacedSeparators = ReplaceBlockSeparators(read.Text);
  return read;
}

WideText DecodeSourceFile(std::string_view bytes) { return DecodeSource(bytes).Text; }

SourceText ReadSourceFile(const std::filesystem::path& path, Platform& platform) {
  try {
    return DecodeSource(ReadFileBytes(path, platform));
  } catch (const std::bad_alloc&) {
    // Running out of memory while reading a large file is reported through ThrowOpenError with
    // ENOMEM, like any other failure to open.
    ThrowOpenError(path, ENOMEM);
  }
}

SourceEncoding SaveEncoding(std::u16string_view text, SourceEncoding readAs) {
  // The order matters: text read as unmarked UTF-8 always saves with a mark, before any check of
  // whether code page 932 could hold it.
  if (readAs == SourceEncoding::Utf8WithoutMark) return SourceEncoding::Utf8WithMark;
  if (!IsNarrowRepresentable(text)) return SourceEncoding::Utf8WithMark;
  // Half-width katakana pairs such as ﾃｩ are well-formed UTF-8 in code page
  // 932; such bytes would open as other characters.
  if (DetectSourceEncoding(ToNarrow(text)) != SourceEncoding::CodePage932) {
    return SourceEncoding::Utf8WithMark;
  }
  return SourceEncoding::CodePage932;
}

std::string EncodeSourceFile(std::u16string_view text, SourceEncoding readAs) {
  // Code page 932 is written with no mark; every other choice is UTF-8 with its three-byte mark in
  // front.
  if (SaveEncoding(text, readAs) == SourceEncoding::CodePage932) return ToNarrow(text);
  return std::string(kUtf8Mark) + Utf16ToUtf8(text);
}

WideText OpenedFileNote(const SourceText& read) {
  WideText note;
  if (read.Encoding == SourceEncoding::Utf8WithoutMark) note += kOpenedAsUtf8Note;
  if (read.ReplacedSeparators) {
    // The separator is added only when both notes are present.
    if (!note.empty()) note += kNoteSeparator;
    note += kReplacedSeparatorsNote;
  }
  return note;
}

WideText SavedFileNote(std::u16string_view text, SourceEncoding readAs) {
  // A text read as unmarked UTF-8 does switch to a marked file on save, but the note shown on
  // opening already said so.
  if (readAs == SourceEncoding::Utf8WithoutMark) return {};
  if (SaveEncoding(text, readAs) != SourceEncoding::Utf8WithMark) return {};
  return WideText(kSavedAsUtf8Note);
}

WideText FileTextOfPaneText(std::u16string_view paneText) {
  WideText text;
  text.reserve(paneText.size() + paneText.size() / 8);
  for (const char16_t c : paneText) {
    // Each LF gets a CR in front of it, so "a\nb" becomes "a\r\nb".
    if (c == u'\n') text.push_back(u'\r');
    text.push_back(c);
  }
  return text;
}

WideText PaneTextOfFileText(std::u16string_view fileText) {
  WideText text;
  text.reserve(fileText.size());
  for (std::size_t i = 0; i < fileText.size(); ++i) {
    // Only a CR directly followed by LF is dropped; a lone CR stays, so "a\r\nb\r" becomes
    // "a\nb\r".
    if (fileText[i] == u'\r' && i + 1 < fileText.size() && fileText[i + 1] == u'\n') continue;
    text.push_back(fileText[i]);
  }
  return text;
}

std::size_t SourceLineCount(std::size_t lineBreaks, bool lastPartEmpty) {
  // One break with text after it, as in "a\r\nb", gives 2 lines; "a\r\nb\r\n" has 2 breaks and an
  // empty last part, which also gives 2 lines.
  return lastPartEmpty ? lineBreaks : lineBreaks + 1;
}

std::vector<WideText> SplitSourceLines(std::u16string_view text, std::size_t maxLines) {
  constexpr std::u16string_view kBreak = u"\r\n";
  std::vector<WideText> lines;
  std::size_t begin = 0;
  // A text ending in CR LF stops here with begin equal to its size, which leaves out an empty last
  // line; "a\r\n\r\nb" still yields "a", "", and "b".
  while (begin < text.size() && lines.size() < maxLines) {
    const std::size_t end = text.find(kBreak, begin);
    if (end == std::u16string_view::npos) {
      lines.emplace_back(text.substr(begin));
      break;
    }
    lines.emplace_back(text.substr(begin, end - begin));
    begin = end + kBreak.size();
  }
  return lines;
}

}  // namespace pelmora
