// The reference loop as WebAssembly, for the page's speed figure: what the
// browser's engine makes of the plainest interpreter, on the same countdown
// image as the native figure.
#include <emscripten/bind.h>

#include <cstring>

#include "programs.h"
#include "reference_loop.h"

namespace {

// Runs the countdown once; returns the number of words executed.
double RunCountdown() {
  static const pelmora::MachineState image =
      pelmora_bench::AssembledImage(pelmora_bench::CountdownProgram());
  pelmora_bench::Cells cells;
  std::memcpy(cells.data(), image.Cells.data(), sizeof cells);
  return static_cast<double>(pelmora_bench::RunReferenceLoop(cells));
}

}  // namespace

EMSCRIPTEN_BINDINGS(pelmora_reference) { emscripten::function("runCountdown", &RunCountdown); }
