#include "run_cycle.h"

#include <string>

#include "conversion_error.h"
#include "messages.h"
#include "number_text.h"

namespace pelmora {
namespace {

WideText Decimal(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  return WideText(digits.begin(), digits.end());
}

CycleReport InvalidProgramCounter(CycleReport report) {
  report.Outcome = RunOutcome::InvalidProgramCounter;
  report.Status = WideText(kInvalidProgramCounterMessage);
  return report;
}

// The run loop, with the registers held in locals. A fetch from one of the
// two register cells goes through ExecuteInstruction on the stored state.
// The loop over memory has the shape of a plain switch interpreter, so that
// a word costs the limit test and the dispatch, and a jump no bounds test.
void RunLoop(MachineState& machine, Cell viewFirst, std::uint64_t limit, CycleReport& report) {
  Cell* const memory = machine.Memory();
  Cell pc = machine.ProgramCounter();
  Cell acc = machine.Accumulator();
  std::uint64_t remaining = limit;
  bool accChanged = false;
  bool pcChanged = false;
  std::uint32_t stored = 0;
  const auto finish = [&](RunOutcome outcome) {
    machine.ProgramCounter() = pc;
    machine.Accumulator() = acc;
    report.Outcome = outcome;
    report.Instructions = limit - remaining;
    report.AccumulatorChanged = accChanged;
    report.ProgramCounterChanged = pcChanged;
    report.StoredVisibleRows = static_cast<std::uint16_t>(stored);
  };
  const auto markStored = [&](Cell address) {
    const auto row = static_cast<std::uint32_t>(address - viewFirst);
    if (row < static_cast<std::uint32_t>(kVisibleRows)) stored |= 1u << row;
  };

  for (;;) {
    // Words in memory, the plain switch. A jump lands in memory, so only an
    // advance can leave it.
    while (static_cast<std::uint32_t>(pc) < kMemorySize) {
      if (remaining == 0) return finish(RunOutcome::Limit);
      --remaining;
      const Cell word = memory[pc];
      const Cell address = OperandAddress(word);
      switch (OperationCode(word)) {
        case kNone:
          return finish(RunOutcome::NoInstruction);
        case kLoad:
          acc = memory[address];
          accChanged = true;
          pc = WrapAdd(pc, 1);
          break;
        case kStore:
          memory[address] = acc;
          markStored(address);
          pc = WrapAdd(pc, 1);
          break;
        case kAdd:
          acc = WrapAdd(acc, memory[address]);
          accChanged = true;
          pc = WrapAdd(pc, 1);
          break;
        case kSubtract:
          acc = WrapSubtract(acc, memory[address]);
          accChanged = true;
          pc = WrapAdd(pc, 1);
          break;
        case kStop:
          return finish(RunOutcome::Stopped);
        case kJump:
          pc = address;
          break;
        case kJumpMinus:
          pc = acc < 0 ? address : WrapAdd(pc, 1);
          break;
      }
      pcChanged = true;
    }

    // A register cell, through the machine state, or outside the machine.
    if (remaining == 0) return finish(RunOutcome::Limit);
    if (!IsExecutableProgramCounter(pc)) return finish(RunOutcome::InvalidProgramCounter);
    machine.Accumulator() = acc;
    const InstructionOutcome outcome = ExecuteInstruction(machine, pc);
    --remaining;
    pc = machine.ProgramCounter();
    acc = machine.Accumulator();
    accChanged |= outcome.AccumulatorChanged;
    if (outcome.StoredAddress) markStored(*outcome.StoredAddress);
    if (outcome.Status == InstructionStatus::Stopped) return finish(RunOutcome::Stopped);
    if (outcome.Status == InstructionStatus::NoOperation) {
      return finish(RunOutcome::NoInstruction);
    }
    pcChanged = true;
  }
}

}  // namespace

std::optional<Cell> ReadProgramCounter(std::u16string_view text) {
  try {
    const Cell value = ParseBinaryDigits(ToNarrow(text));
    if (IsExecutableProgramCounter(value)) return value;
  } catch (const ConversionError&) {
  }
  return std::nullopt;
}

CycleReport StepProgram(MachineState& machine, std::u16string_view programCounterText,
                        Cell viewFirst) {
  CycleReport report;
  const std::optional<Cell> pc = ReadProgramCounter(programCounterText);
  if (!pc) return InvalidProgramCounter(report);
  // A step is a run of at most one instruction; it sets no message.
  machine.ProgramCounter() = *pc;
  RunLoop(machine, viewFirst, 1, report);
  if (report.Outcome == RunOutcome::Limit) report.Outcome = RunOutcome::Stepped;
  return report;
}

CycleReport RunProgram(MachineState& machine, std::u16string_view programCounterText,
                       Cell viewFirst, std::uint64_t limit) {
  CycleReport report;
  const std::optional<Cell> pc = ReadProgramCounter(programCounterText);
  if (!pc) return InvalidProgramCounter(report);
  if (limit == 0) {
    report.Outcome = RunOutcome::Limit;
  } else {
    // The first instruction stores the program counter read from the text.
    machine.ProgramCounter() = *pc;
    RunLoop(machine, viewFirst, limit, report);
  }
  switch (report.Outcome) {
    case RunOutcome::NoInstruction:
      report.Status = kNoInstructionMessage;
      *report.Status += Decimal(static_cast<std::uint32_t>(machine.ProgramCounter()));
      break;
    case RunOutcome::Limit:
      report.Status = Decimal(limit) + WideText(kInstructionLimitMessage);
      break;
    case RunOutcome::InvalidProgramCounter:
      report.Status = WideText(kInvalidProgramCounterMessage);
      break;
    default:
      break;
  }
  return report;
}

}  // namespace pelmora
