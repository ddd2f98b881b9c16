#include "core/machine/run_commands.h"

#include <algorithm>
#include <string>

#include "core/messages.h"
#include "core/text/conversion_error.h"
#include "core/text/number_text.h"

namespace pelmora {
namespace {

RunReport InvalidProgramCounter(RunReport report) {
  report.Outcome = RunOutcome::InvalidProgramCounter;
  report.Status = WideText(kInvalidProgramCounterMessage);
  return report;
}

// A taken jump goes straight on to the next dispatch in a native build,
// which spares it the bounds test, since its target lies in memory.
// WebAssembly has no jump into a loop's middle: the compiler rewrites such a
// loop around a state variable, and the page's run took 40% longer with it.
#if defined(__EMSCRIPTEN__)
constexpr bool kJumpToDispatch = false;
#else
constexpr bool kJumpToDispatch = true;
#endif

// The run loop, with the registers held in locals. A fetch from one of the
// two register cells goes through ExecuteInstruction on the stored state.
// The loop over memory has the shape of a plain switch interpreter, so that
// a word costs the limit test and the dispatch; the limit leaves the loop
// rather than returning from inside it, and a store touches the set of
// stored words only when its word differs from the last store's, which
// together made the page's run some 15% quicker.
// With kBreak it also stops before the word at breakAddress, except for the
// first instruction; without it, that test is compiled out.
template <bool kBreak>
void RunLoop(MachineState& machine, std::uint64_t limit, Cell breakAddress, RunReport& report) {
  Cell* const memory = machine.Memory();
  Cell pc = machine.ProgramCounter();
  Cell acc = machine.Accumulator();
  std::uint64_t remaining = limit;
  bool accChanged = false;
  bool pcChanged = false;
  AddressSet& stored = report.Stored;
  // A loop stores into the same word again and again; only a store to
  // another word than the last one touches the set.
  Cell lastStored = -1;
  const auto finish = [&](RunOutcome outcome) {
    machine.ProgramCounter() = pc;
    machine.Accumulator() = acc;
    report.Outcome = outcome;
    report.Instructions = limit - remaining;
    report.AccumulatorChanged = accChanged;
    report.ProgramCounterChanged = pcChanged;
  };

  for (;;) {
    // Words in memory, the plain switch; the limit ends it below.
    while (static_cast<std::uint32_t>(pc) < kMemorySize) {
    inMemory:  // where a native build's taken jump goes on
      if (remaining == 0) break;
      if constexpr (kBreak) {
        if (pc == breakAddress && remaining != limit) return finish(RunOutcome::ReachedBreak);
      }
      --remaining;
      const Cell word = memory[pc];
      const Cell address = OperandAddress(word);
      switch (DecodeOperation(word)) {
        case Operation::None:
          return finish(RunOutcome::Stalled);
        case Operation::Load:
          acc = memory[address];
          accChanged = true;
          pc = WrapAdd(pc, 1);
          break;
        case Operation::Store:
          memory[address] = acc;
          if (address != lastStored) {
            stored.Add(address);
            lastStored = address;
          }
          pc = WrapAdd(pc, 1);
          break;
        case Operation::Add:
          acc = WrapAdd(acc, memory[address]);
          accChanged = true;
          pc = WrapAdd(pc, 1);
          break;
        case Operation::Subtract:
          acc = WrapSubtract(acc, memory[address]);
          accChanged = true;
          pc = WrapAdd(pc, 1);
          break;
        case Operation::Stop:
          return finish(RunOutcome::Stopped);
        case Operation::Jump:
          pc = address;
          pcChanged = true;
          if constexpr (kJumpToDispatch) goto inMemory;
          continue;
        case Operation::JumpMinus:
          if (acc < 0) {
            pc = address;
            pcChanged = true;
            if constexpr (kJumpToDispatch) goto inMemory;
            continue;
          }
          pc = WrapAdd(pc, 1);
          break;
      }
      pcChanged = true;
    }

    // A register cell, through the machine state, or outside the machine.
    // The break address lies in memory, so it cannot be here.
    if (remaining == 0) return finish(RunOutcome::Limit);
    if (!IsExecutableProgramCounter(pc)) return finish(RunOutcome::InvalidProgramCounter);
    machine.Accumulator() = acc;
    const InstructionOutcome outcome = ExecuteInstruction(machine, pc);
    --remaining;
    pc = machine.ProgramCounter();
    acc = machine.Accumulator();
    accChanged |= outcome.AccumulatorChanged;
    if (outcome.StoredAddress) stored.Add(*outcome.StoredAddress);
    if (outcome.Status == InstructionStatus::Stopped) return finish(RunOutcome::Stopped);
    if (outcome.Status == InstructionStatus::Stalled) return finish(RunOutcome::Stalled);
    pcChanged = true;
  }
}

// Start's status line: the messages of a run that did not end at a stop.
void SetRunStatus(const MachineState& machine, std::uint64_t limit, RunReport& report) {
  switch (report.Outcome) {
    case RunOutcome::Stalled:
      report.Status = kNoInstructionMessage;
      *report.Status += FormatDecimal(static_cast<std::uint32_t>(machine.ProgramCounter()));
      break;
    case RunOutcome::Limit:
      report.Status = FormatDecimal(limit) + WideText(kInstructionLimitMessage);
      break;
    case RunOutcome::InvalidProgramCounter:
      report.Status = WideText(kInvalidProgramCounterMessage);
      break;
    case RunOutcome::ReachedBreak:
      report.Status = kReachedBreakMessage;
      *report.Status += FormatDecimal(static_cast<std::uint32_t>(machine.ProgramCounter()));
      break;
    default:
      break;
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

RunReport StepProgram(MachineState& machine, std::u16string_view programCounterText) {
  RunReport report;
  const std::optional<Cell> pc = ReadProgramCounter(programCounterText);
  if (!pc) return InvalidProgramCounter(report);
  // A step is a run of at most one instruction; it sets no message.
  machine.ProgramCounter() = *pc;
  RunLoop<false>(machine, 1, 0, report);
  if (report.Outcome == RunOutcome::Limit) report.Outcome = RunOutcome::Stepped;
  return report;
}

// A whole run is the run in slices taken as one slice.
RunReport RunProgram(MachineState& machine, std::u16string_view programCounterText,
                     std::uint64_t limit) {
  ProgramRun run(machine, programCounterText, limit);
  run.Continue(limit);
  return run.Report();
}

namespace {

// The break message: its fixed text followed by an address in decimal.
bool IsBreakMessage(std::u16string_view text) {
  if (!text.starts_with(kReachedBreakMessage)) return false;
  const std::u16string_view address = text.substr(kReachedBreakMessage.size());
  return !address.empty() && std::all_of(address.begin(), address.end(),
                                         [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

void ClearStaleBreakMessage(RunReport& report, std::u16string_view shownStatus) {
  if (!report.Status && IsBreakMessage(shownStatus)) report.Status = WideText();
}

RunReport RunToAddress(MachineState& machine, std::u16string_view programCounterText,
                       Cell breakAddress, std::uint64_t limit) {
  ProgramRun run(machine, programCounterText, limit, breakAddress);
  run.Continue(limit);
  return run.Report();
}

ProgramRun::ProgramRun(MachineState& machine, std::u16string_view programCounterText,
                       std::uint64_t limit, std::optional<Cell> breakAddress)
    : machine_(machine), limit_(limit), breakAddress_(breakAddress) {
  const std::optional<Cell> pc = ReadProgramCounter(programCounterText);
  if (!pc) {
    report_ = InvalidProgramCounter(report_);
    finished_ = true;
    return;
  }
  report_.Outcome = RunOutcome::Limit;
  if (limit_ == 0) {
    // No instruction runs, so the program counter cell keeps its value.
    finished_ = true;
    SetRunStatus(machine_, limit_, report_);
    return;
  }
  // The first instruction stores the program counter read from the text.
  machine_.ProgramCounter() = *pc;
}

bool ProgramRun::Continue(std::uint64_t slice) {
  if (finished_ || slice == 0) return finished_;
  RunReport part;
  // Each slice goes on from the program counter cell, where the last one
  // left the next instruction's address.
  const std::uint64_t most = std::min(slice, limit_ - report_.Instructions);
  if (!breakAddress_) {
    RunLoop<false>(machine_, most, 0, part);
  } else if (report_.Instructions > 0 && machine_.ProgramCounter() == *breakAddress_) {
    // The loop does not test a slice's first instruction; only the run's
    // first instruction goes past the break.
    part.Outcome = RunOutcome::ReachedBreak;
  } else {
    RunLoop<true>(machine_, most, *breakAddress_, part);
  }
  report_.Outcome = part.Outcome;
  report_.Instructions += part.Instructions;
  report_.AccumulatorChanged |= part.AccumulatorChanged;
  report_.ProgramCounterChanged |= part.ProgramCounterChanged;
  report_.Stored |= part.Stored;
  if (part.Outcome == RunOutcome::Limit && report_.Instructions < limit_) return false;
  finished_ = true;
  SetRunStatus(machine_, limit_, report_);
  return true;
}

RunReport RunOneInstruction(MachineState& machine, std::u16string_view programCounterText) {
  RunReport report = RunProgram(machine, programCounterText, 1);
  // One instruction that advanced is the expected end here, not a limit.
  if (report.Outcome == RunOutcome::Limit) {
    report.Outcome = RunOutcome::Stepped;
    report.Status.reset();
  }
  return report;
}

RunReport SlowRun::Tick(MachineState& machine, std::u16string_view programCounterText) {
  RunReport report = RunOneInstruction(machine, programCounterText);
  executed_ += report.Instructions;
  if (report.Outcome != RunOutcome::Stepped) {
    finished_ = true;
  } else if (executed_ >= limit_) {
    // The limit-th instruction advanced: start would end here with its message.
    finished_ = true;
    report.Outcome = RunOutcome::Limit;
    SetRunStatus(machine, limit_, report);
  }
  return report;
}

}  // namespace pelmora
