// What the page's live region and the memory view's scroll bar say, from
// the core's sentences: after a command, the program counter, the
// accumulator and the status line's message; the scroll bar's position.
#include <emscripten/bind.h>

#include <string>

#include "core/machine/machine.h"
#include "core/session/view_aids.h"

namespace pelmora::web {
namespace {

std::u16string CommandSentenceText(double programCounter, double accumulator,
                                   const std::u16string& status) {
  return CommandSentence(static_cast<Cell>(programCounter), static_cast<Cell>(accumulator), status);
}

std::u16string ViewPositionValueText(int first) { return ViewPositionText(first); }

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_announcements) {
  // Where the machine's cells keep the accumulator and the program counter.
  emscripten::constant("accumulatorIndex", static_cast<int>(pelmora::kAccumulatorIndex));
  emscripten::constant("programCounterIndex", static_cast<int>(pelmora::kProgramCounterIndex));
  emscripten::function("commandSentence", &pelmora::web::CommandSentenceText);
  emscripten::function("viewPositionText", &pelmora::web::ViewPositionValueText);
}
