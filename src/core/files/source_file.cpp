#include "core/files/source_file.h"

#include <bit>

#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

WideText DecodeByMark(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LeMark)) {
    return Utf16BytesToUtf16(bytes.substr(kUtf16LeMark.size()), std::endian::little);
  }
  if (bytes.starts_with(kUtf16BeMark)) {
    return Utf16BytesToUtf16(bytes.substr(kUtf16BeMark.size()), std::endian::big);
  }
  if (bytes.starts_with(kUtf8Mark)) return Utf8ToUtf16(bytes.substr(kUtf8Mark.size()));
  return ToWide(bytes);
}

// CR LF stays; a lone LF or a lone CR becomes CR LF.
WideText UnifyLineBreaks(std::u16string_view text) {
  WideText out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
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

}  // namespace

WideText DecodeSourceFile(std::string_view bytes) { return UnifyLineBreaks(DecodeByMark(bytes)); }

std::string EncodeSourceFile(std::u16string_view text) {
  if (IsNarrowRepresentable(text)) return ToNarrow(text);
  return std::string(kUtf8Mark) + Utf16ToUtf8(text);
}

std::vector<WideText> SplitSourceLines(std::u16string_view text) {
  constexpr std::u16string_view kBreak = u"\r\n";
  std::vector<WideText> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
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
