// Instructions per second of the reference loop and of the core's run paths,
// all on the same countdown image, restored before every run.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/machine/machine.h"
#include "core/machine/run_commands.h"
#include "programs.h"
#include "reference_loop.h"

namespace pelmora_bench {
namespace {

using pelmora::MachineState;

// Assembled on first use and then shared by every benchmark here that runs the countdown.
const MachineState& CountdownImage() {
  static const MachineState image = AssembledImage(CountdownProgram());
  return image;
}

const MachineState& EndlessImage() {
  static const MachineState image = AssembledImage(EndlessProgram());
  return image;
}

// Marks the run as errored, so RatioReporter leaves it out of the table.
void CheckCount(benchmark::State& state, std::uint64_t counted, std::uint64_t expected) {
  if (counted != expected) state.SkipWithError("the run executed an unexpected count");
}

void BM_Reference(benchmark::State& state) {
  Cells cells;
  std::uint64_t total = 0;
  for (auto _ : state) {
    // The run counts N down to -1 in place and moves the program counter, so the whole image is
    // restored before each run. Without this, the second run would start at the stop.
    std::memcpy(cells.data(), CountdownImage().Cells.data(), sizeof cells);
    const std::uint64_t count = RunReferenceLoop(cells);
    benchmark::DoNotOptimize(cells.data());
    CheckCount(state, count, kCountdownInstructions);
    // Items are instructions, so items_per_second reads as instructions per second.
    total += count;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_Reference)->Name("Reference/countdown")->Unit(benchmark::kMillisecond);

// The same loop with an instruction limit, on the endless loop: what the
// limit run could reach.
void BM_ReferenceLimit(benchmark::State& state) {
  Cells cells;
  std::uint64_t total = 0;
  for (auto _ : state) {
    std::memcpy(cells.data(), EndlessImage().Cells.data(), sizeof cells);
    // The endless loop never stops on its own, so its count must equal the limit exactly.
    const std::uint64_t count = RunReferenceLoop(cells, pelmora::kDefaultInstructionLimit);
    benchmark::DoNotOptimize(cells.data());
    CheckCount(state, count, pelmora::kDefaultInstructionLimit);
    total += count;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_ReferenceLimit)->Name("Reference/limit")->Unit(benchmark::kMillisecond);

// The step command's operation, called once per instruction from its
// program counter cell.
std::uint64_t ExecuteUntilStop(MachineState& machine) {
  std::uint64_t count = 0;
  pelmora::Cell pc = machine.ProgramCounter();
  for (;;) {
    const pelmora::InstructionOutcome outcome = pelmora::ExecuteInstruction(machine, pc);
    ++count;
    // Any outcome other than Advanced ends the loop, whether it is a stop or the program counter
    // leaving memory.
    if (outcome.Status != pelmora::InstructionStatus::Advanced) return count;
    pc = machine.ProgramCounter();
  }
}

void BM_ExecuteInstruction(benchmark::State& state) {
  MachineState machine;
  std::uint64_t total = 0;
  for (auto _ : state) {
    // Assigning the image restores memory and registers before each run, as the memcpy does for
    // the reference loop.
    machine = CountdownImage();
    const std::uint64_t count = ExecuteUntilStop(machine);
    benchmark::DoNotOptimize(machine.Cells.data());
    CheckCount(state, count, kCountdownInstructions);
    total += count;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_ExecuteInstruction)
    ->Name("ExecuteInstruction/countdown")
    ->Unit(benchmark::kMillisecond);

// The start command's core loop, from the program counter text.
void RunFromText(benchmark::State& state, const MachineState& image, std::uint64_t expected) {
  MachineState machine;
  std::uint64_t total = 0;
  for (auto _ : state) {
    machine = image;
    const pelmora::RunReport report = pelmora::RunProgram(machine, u"0");
    benchmark::DoNotOptimize(machine.Cells.data());
    CheckCount(state, report.Instructions, expected);
    total += report.Instructions;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(total));
}

void BM_RunProgram(benchmark::State& state) {
  // Checked against kCountdownInstructions, so this figure and the reference loop count the same
  // words.
  RunFromText(state, CountdownImage(), kCountdownInstructions);
}
BENCHMARK(BM_RunProgram)->Name("RunProgram/countdown")->Unit(benchmark::kMillisecond);

void BM_RunProgramLimit(benchmark::State& state) {
  // Checked against the default limit, which the endless loop must reach exactly.
  RunFromText(state, EndlessImage(), pelmora::kDefaultInstructionLimit);
}
BENCHMARK(BM_RunProgramLimit)->Name("RunProgram/limit")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora_bench
