// The start and step commands on arbitrary memory, against a plain model:
// ExecuteInstruction called once per instruction on a copy of the machine.
// The run loop keeps the registers in locals and takes its own path through
// memory, so outcome, instruction count, reported changes and every cell
// must agree with the model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/machine.h"
#include "core/run_cycle.h"

namespace {

using pelmora::Cell;
using pelmora::MachineState;
using pelmora::RunOutcome;

struct Header {
  std::uint16_t ProgramCounter;  // taken modulo 8200: the last six cannot be executed
  std::uint16_t ViewFirst;       // modulo 8177
  std::uint8_t Limit;
  std::int32_t Accumulator;
};
constexpr std::size_t kHeaderSize = 9;

std::u16string BinaryText(Cell value) {
  std::u16string text;
  for (auto v = static_cast<std::uint32_t>(value); v != 0; v >>= 1) {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + (v & 1u)));
  }
  return text;
}

struct ModelRun {
  RunOutcome Outcome = RunOutcome::Limit;
  std::uint64_t Instructions = 0;
  bool AccumulatorChanged = false;
  bool ProgramCounterChanged = false;
  std::uint16_t StoredVisibleRows = 0;
};

ModelRun RunModel(MachineState& machine, Cell pc, Cell viewFirst, std::uint64_t limit) {
  ModelRun run;
  if (!pelmora::IsExecutableProgramCounter(pc)) {
    run.Outcome = RunOutcome::InvalidProgramCounter;
    return run;
  }
  for (;;) {
    if (run.Instructions == limit) return run;
    if (!pelmora::IsExecutableProgramCounter(pc)) {
      run.Outcome = RunOutcome::InvalidProgramCounter;
      return run;
    }
    const pelmora::InstructionOutcome step = pelmora::ExecuteInstruction(machine, pc);
    ++run.Instructions;
    run.AccumulatorChanged |= step.AccumulatorChanged;
    if (step.StoredAddress) {
      const Cell row = *step.StoredAddress - viewFirst;
      if (row >= 0 && row < pelmora::kVisibleRows) run.StoredVisibleRows |= 1u << row;
    }
    if (step.Status == pelmora::InstructionStatus::Stopped) {
      run.Outcome = RunOutcome::Stopped;
      return run;
    }
    if (step.Status == pelmora::InstructionStatus::NoOperation) {
      run.Outcome = RunOutcome::NoInstruction;
      return run;
    }
    run.ProgramCounterChanged = true;
    pc = machine.ProgramCounter();
  }
}

void Compare(const pelmora::CycleReport& report, const MachineState& machine, const ModelRun& model,
             const MachineState& modelMachine) {
  if (report.Outcome != model.Outcome) std::abort();
  if (machine.Cells != modelMachine.Cells) std::abort();
  if (model.Outcome == RunOutcome::InvalidProgramCounter && model.Instructions == 0) return;
  if (report.Instructions != model.Instructions) std::abort();
  if (report.AccumulatorChanged != model.AccumulatorChanged) std::abort();
  if (report.ProgramCounterChanged != model.ProgramCounterChanged) std::abort();
  if (report.StoredVisibleRows != model.StoredVisibleRows) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderSize) return 0;
  Header header;
  std::memcpy(&header.ProgramCounter, data, 2);
  std::memcpy(&header.ViewFirst, data + 2, 2);
  header.Limit = data[4];
  std::memcpy(&header.Accumulator, data + 5, 4);

  // The rest is memory from address 0, one 16-bit word per two bytes.
  MachineState start;
  const std::size_t words = std::min((size - kHeaderSize) / 2, pelmora::kMemorySize);
  for (std::size_t i = 0; i < words; ++i) {
    std::uint16_t word;
    std::memcpy(&word, data + kHeaderSize + 2 * i, 2);
    start.Memory()[i] = word;
  }
  start.Accumulator() = header.Accumulator;
  const Cell pc = header.ProgramCounter % 8200;
  const Cell viewFirst = header.ViewFirst % 8177;
  const std::u16string pcText = BinaryText(pc);

  // Start with a limit of 0 to 255 instructions.
  MachineState machine = start;
  MachineState model = start;
  Compare(pelmora::RunProgram(machine, pcText, viewFirst, header.Limit), machine,
          RunModel(model, pc, viewFirst, header.Limit), model);

  // One step, whose limit reads as "stepped"; it sets a message only for a
  // program counter that cannot be executed.
  machine = start;
  model = start;
  pelmora::CycleReport step = pelmora::StepProgram(machine, pcText, viewFirst);
  if (step.Outcome == RunOutcome::Stepped) step.Outcome = RunOutcome::Limit;
  if (step.Status.has_value() != (step.Outcome == RunOutcome::InvalidProgramCounter)) std::abort();
  Compare(step, machine, RunModel(model, pc, viewFirst, 1), model);
  return 0;
}
