// What the step-back history costs: the time a command spends remembering
// the machine and recording its changes, and the memory of a full history.
// The counters give the full history's size in bytes and entries.
#include <benchmark/benchmark.h>

#include "core/machine/run_commands.h"
#include "core/session/history.h"

namespace {

const pelmora::CommandTexts kTexts = {u"0000000000000000", u"0000000000000000",
                                      u"0000:0000000000000000", u""};

// Fills the history with commands made by `change`, then times one more.
template <typename Change>
void RecordCommands(benchmark::State& state, Change change) {
  pelmora::MachineState machine;
  pelmora::CommandHistory history;
  const auto command = [&] {
    history.Begin(machine, kTexts);
    change(machine);
    history.End(machine, kTexts);
  };
  for (std::size_t k = 0; k < pelmora::CommandHistory::kMaxEntries; ++k) command();
  for (auto _ : state) command();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["bytes"] = static_cast<double>(history.Bytes());
  state.counters["entries"] = static_cast<double>(history.Size());
}

// A step: the program counter, the accumulator and one stored word change.
void BM_HistoryOfSteps(benchmark::State& state) {
  pelmora::Cell k = 0;
  RecordCommands(state, [&](pelmora::MachineState& machine) {
    ++k;
    machine.ProgramCounter() = k;
    machine.Accumulator() = k;
    machine.Memory()[k % pelmora::kMemorySize] = k;
  });
}
BENCHMARK(BM_HistoryOfSteps)->Name("CommandHistory/step");

// The worst case: a run that changes every cell, held by the byte limit.
void BM_HistoryOfWholeMachines(benchmark::State& state) {
  pelmora::Cell k = 0;
  RecordCommands(state, [&](pelmora::MachineState& machine) { machine.Cells.fill(++k); });
}
BENCHMARK(BM_HistoryOfWholeMachines)->Name("CommandHistory/every-cell");

}  // namespace
