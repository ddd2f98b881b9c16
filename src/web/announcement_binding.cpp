// What the page's live region and the memory view's scroll bar say, from
// the core's sentences: after a command, the program counter, the
// accumulator and the status line's message; the scroll bar's position.
// And the source pane's line count from its line breaks, which a key
// typed asks for without handing the whole text over.
#include <emscripten/bind.h>

#include <string>

#include "core/files/source_file.h"
#include "core/machine/machine.h"
#include "core/session/view_aids.h"

namespace pelmora::web {
namespace {

std::u16string CommandSentenceText(double programCounter, double accumulator,
                                   const std::u16string& status) {
  return CommandSentence(static_cast<Cell>(programCounter), static_cast<Cell>(accumulator), status);
}

std::u16string ViewPositionValueText(int first) { return ViewPositionText(first); }

double SourceLineCountOfBreaks(double lineBreaks, bool lastPartEmpty) {
  return static_cast<double>(SourceLineCount(static_cast<std::size_t>(lineBreaks), lastPartEmpty));
}

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_announcements) {
  // Where the machine's cells keep the accumulator and the program counter.
  emscripten::constant("accumulatorIndex", static_cast<int>(pelmora::kAccumulatorIndex));
  emscripten::constant("programCounterIndex", static_cast<int>(pelmora::kProgramCounterIndex));
  emscripten::function("commandSentence", &pelmora::web::CommandSentenceText);
  emscripten::function("viewPositionText", &pelmora::web::ViewPositionValueText);
  // The source pane's gutter counts its lines from the breaks it keeps.
  emscripten::function("sourceLineCountOf", &pelmora::web::SourceLineCountOfBreaks);
}
