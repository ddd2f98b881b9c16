/*
 * Walks the text from one CR LF to the next, cutting a line at each. A lone CR or LF stays inside
 * its line, and a final break stops the loop before any empty line.
 */
#include "source_lines.h"

namespace pelmora {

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
