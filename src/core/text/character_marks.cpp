/*
 * Finds runs of full-width forms, full-width spaces and tabs, either in one line or in a range of
 * a text's lines, and maps full-width characters to their half-width forms.
 */
#include "core/text/character_marks.h"

#include <algorithm>

namespace pelmora {
namespace {

// The kind of mark a character takes, if any.
bool KindOf(char16_t c, CharacterMarkKind& kind) {
  if (IsFullWidthForm(c)) {
    kind = CharacterMarkKind::FullWidth;
  } else if (IsFullWidthSpace(c)) {
    kind = CharacterMarkKind::FullWidthSpace;
  } else if (c == u'\t') {
    kind = CharacterMarkKind::Tab;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::u16string HalfWidthText(std::u16string_view text) {
  std::u16string half(text);
  for (char16_t& c : half) c = HalfWidthOf(c);
  return half;
}

std::vector<CharacterMark> CharacterMarksOf(std::u16string_view line) {
  std::vector<CharacterMark> marks;
  for (std::size_t at = 0; at < line.size(); ++at) {
    CharacterMarkKind kind{};
    if (!KindOf(line[at], kind)) continue;
    const bool joins = !marks.empty() && kind != CharacterMarkKind::Tab &&
                       marks.back().Kind == kind && marks.back().Start + marks.back().Length == at;
    if (joins) {
      ++marks.back().Length;
    } else {
      marks.push_back({at, 1, kind});
    }
  }
  return marks;
}

std::vector<LineCharacterMark> CharacterMarksOfLines(std::u16string_view text, std::size_t first,
                                                     std::size_t count) {
  std::vector<LineCharacterMark> marks;
  std::size_t line = 0;
  std::size_t start = 0;
  // Comparing line - first with count avoids computing first + count, which could overflow. A
  // count of 0 ends the loop on reaching line first, with no marks.
  while (line < first || line - first < count) {
    // The last line has no LF, so find gives npos. min turns that into the text's end, which reads
    // the last line and ends the loop.
    const std::size_t end = std::min(text.find(u'\n', start), text.size());
    if (line >= first) {
      std::u16string_view row = text.substr(start, end - start);
      if (row.ends_with(u'\r')) row.remove_suffix(1);
      for (const CharacterMark& mark : CharacterMarksOf(row)) marks.push_back({line, mark});
    }
    if (end == text.size()) break;
    start = end + 1;
    ++line;
  }
  return marks;
}

}  // namespace pelmora
