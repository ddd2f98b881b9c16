// The source pane's look-alike marks: full-width ASCII forms, the
// full-width space and tabs, on the lines on view.
#include <cstddef>
#include <string>

#include "core/text/character_marks.h"
#include "web/convert.h"

namespace pelmora::web {
namespace {

const char* MarkKindName(CharacterMarkKind kind) {
  switch (kind) {
    case CharacterMarkKind::FullWidth:
      return "fullWidth";
    case CharacterMarkKind::FullWidthSpace:
      return "fullWidthSpace";
    case CharacterMarkKind::Tab:
      return "tab";
  }
  return "fullWidth";
}

// [{line, start, length, kind}] for the lines first to first + count - 1
// of the pane's text (lines by LF), such as the lines on view: start and
// length in the text's UTF-16 units from the line's start, kind "fullWidth",
// "fullWidthSpace" or "tab".
val CharacterMarks(const std::u16string& paneText, double first, double count) {
  if (!(first >= 0) || !(count > 0)) return val::array();
  return ArrayOf(CharacterMarksOfLines(paneText, static_cast<std::size_t>(first),
                                       static_cast<std::size_t>(count)),
                 [](const LineCharacterMark& entry) {
                   return ObjectOf({
                       {"line", ToJs(entry.Line)},
                       {"start", ToJs(entry.Mark.Start)},
                       {"length", ToJs(entry.Mark.Length)},
                       {"kind", ToJs(MarkKindName(entry.Mark.Kind))},
                   });
                 });
}

// {tab, wrappedRow}: the arrow drawn on a tab and the gutter's mark beside
// a row that a line wraps onto.
val CharacterMarkTexts() {
  return ObjectOf({{"tab", ToJs(kTabMark)}, {"wrappedRow", ToJs(kWrappedRowMark)}});
}

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_marks) {
  emscripten::function("characterMarks", &pelmora::web::CharacterMarks);
  emscripten::function("characterMarkTexts", &pelmora::web::CharacterMarkTexts);
}
