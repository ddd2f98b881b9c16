// The plain model of the start and step commands: ExecuteInstruction called
// once per instruction, with every check spelt out. The run loop keeps the
// registers in locals and takes its own path through memory, so the tests
// and the fuzz target hold it to this model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/machine/machine.h"
#include "core/machine/run_commands.h"

namespace pelmora::testing_support {

struct ModelRun {
  RunOutcome Outcome = RunOutcome::Limit;
  std::uint64_t Instructions = 0;
  bool AccumulatorChanged = false;
  bool ProgramCounterChanged = false;
  AddressSet Stored;
};

// Runs from pc until a stop, a code-0 word, a program counter that cannot be
// executed or `limit` instructions; with a break address (0 to 8191), also
// before that word whenever it is reached after the first instruction.
inline ModelRun RunModel(MachineState& machine, Cell pc, std::uint64_t limit,
                         std::optional<Cell> breakAddress = std::nullopt) {
  ModelRun run;
  for (;;) {
    if (!IsExecutableProgramCounter(pc) && run.Instructions == 0) {
      run.Outcome = RunOutcome::InvalidProgramCounter;
      return run;
    }
    if (run.Instructions == limit) return run;
    if (breakAddress && pc == *breakAddress && run.Instructions > 0) {
      run.Outcome = RunOutcome::ReachedBreak;
      return run;
    }
    if (!IsExecutableProgramCounter(pc)) {
      run.Outcome = RunOutcome::InvalidProgramCounter;
      return run;
    }
    const InstructionOutcome step = ExecuteInstruction(machine, pc);
    ++run.Instructions;
    run.AccumulatorChanged |= step.AccumulatorChanged;
    if (step.StoredAddress) run.Stored.Add(*step.StoredAddress);
    if (step.Status == InstructionStatus::Stopped) {
      run.Outcome = RunOutcome::Stopped;
      return run;
    }
    if (step.Status == InstructionStatus::Stalled) {
      run.Outcome = RunOutcome::Stalled;
      return run;
    }
    run.ProgramCounterChanged = true;
    pc = machine.ProgramCounter();
  }
}

// The first way in which a run differs from the model's run, or empty when
// they agree: outcome, cells, instruction count, the reported changes and the
// stored addresses. A program counter that cannot be executed at the start
// ends both runs before anything is counted.
inline std::string RunDifference(const RunReport& report, const MachineState& machine,
                                 const ModelRun& model, const MachineState& modelMachine) {
  const auto differ = [](const char* what, auto run, auto modelValue) {
    return std::string(what) + ": run " + std::to_string(run) + ", model " +
           std::to_string(modelValue);
  };
  if (report.Outcome != model.Outcome) {
    return differ("outcome", static_cast<int>(report.Outcome), static_cast<int>(model.Outcome));
  }
  if (machine.Cells != modelMachine.Cells) return "cells";
  if (model.Outcome == RunOutcome::InvalidProgramCounter && model.Instructions == 0) return {};
  if (report.Instructions != model.Instructions) {
    return differ("instructions", report.Instructions, model.Instructions);
  }
  if (report.AccumulatorChanged != model.AccumulatorChanged) {
    return differ("accumulator changed", report.AccumulatorChanged, model.AccumulatorChanged);
  }
  if (report.ProgramCounterChanged != model.ProgramCounterChanged) {
    return differ("program counter changed", report.ProgramCounterChanged,
                  model.ProgramCounterChanged);
  }
  if (report.Stored != model.Stored) return "stored addresses";
  return {};
}

}  // namespace pelmora::testing_support
