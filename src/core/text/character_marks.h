// The characters of a source line that look like others: the full-width
// forms of ASCII (U+FF01 to U+FF5E), the full-width space (U+3000) and the
// tab. The assembler reads none of them as a student who typed them meant,
// so both front ends mark them where they stand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

enum class CharacterMarkKind { FullWidth, FullWidthSpace, Tab };

// A run of one kind of character; a tab is a run of its own, so that each
// tab gets its own arrow.
struct CharacterMark {
  std::size_t Start = 0;   // in UTF-16 code units from the line's start
  std::size_t Length = 0;  // in UTF-16 code units
  CharacterMarkKind Kind = CharacterMarkKind::FullWidth;

  bool operator==(const CharacterMark&) const = default;
};

// Drawn where a tab stands, and in the gutter beside a line's wrapped rows.
inline constexpr std::u16string_view kTabMark = u"→";
inline constexpr std::u16string_view kWrappedRowMark = u"↪";

constexpr bool IsFullWidthForm(char16_t c) { return c >= u'\uFF01' && c <= u'\uFF5E'; }
constexpr bool IsFullWidthSpace(char16_t c) { return c == u'\u3000'; }

// The half-width character of a full-width form or the full-width space;
// any other character as it is.
constexpr char16_t HalfWidthOf(char16_t c) {
  if (IsFullWidthForm(c)) return static_cast<char16_t>(c - 0xFEE0);
  if (IsFullWidthSpace(c)) return u' ';
  return c;
}

// The text with every full-width form and full-width space made half-width.
std::u16string HalfWidthText(std::u16string_view text);

// The marks of one line, in the order they stand.
std::vector<CharacterMark> CharacterMarksOf(std::u16string_view line);

// A mark on a line of a whole text.
struct LineCharacterMark {
  std::size_t Line = 0;  // the line's index, counted from 0 as the gutter counts
  CharacterMark Mark;

  bool operator==(const LineCharacterMark&) const = default;
};

// The marks of the lines first to first + count - 1 of a text whose lines
// end at LF (a CR before it belongs to no mark), such as the lines on view;
// the lines past them are not looked at.
std::vector<LineCharacterMark> CharacterMarksOfLines(std::u16string_view text, std::size_t first,
                                                     std::size_t count);

}  // namespace pelmora
