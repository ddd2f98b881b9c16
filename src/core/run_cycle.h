// The step and start commands on the machine: read the program counter text,
// execute, and report what the window has to redraw.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine.h"
#include "narrow_text.h"

namespace pelmora {

constexpr std::uint64_t kDefaultInstructionLimit = 100000000;
constexpr Cell kVisibleRows = 16;

enum class RunOutcome {
  Stopped,                // a "stop" word was met
  NoInstruction,          // a code-0 word was met
  Limit,                  // the instruction limit was reached
  InvalidProgramCounter,  // the text or a reached value cannot be executed
  Stepped,                // one instruction advanced (step only)
};

struct CycleReport {
  RunOutcome Outcome = RunOutcome::Stopped;
  std::uint64_t Instructions = 0;      // words executed, a final stop included
  bool AccumulatorChanged = false;     // show the accumulator again
  bool ProgramCounterChanged = false;  // show the program counter again
  // Bit k set: the word at address viewFirst + k was stored.
  std::uint16_t StoredVisibleRows = 0;
  std::optional<WideText> Status;  // present when the status line changes
};

// Reads the program counter text as binary digits; empty is 0. Returns
// nothing when the text does not parse or the value is not executable.
std::optional<Cell> ReadProgramCounter(std::u16string_view text);

// One instruction from the program counter text. A code-0 word or a stop
// changes nothing and sets no message.
CycleReport StepProgram(MachineState& machine, std::u16string_view programCounterText,
                        Cell viewFirst);

// Instructions from the program counter text until a stop, a code-0 word, a
// program counter outside the machine, or `limit` instructions.
CycleReport RunProgram(MachineState& machine, std::u16string_view programCounterText,
                       Cell viewFirst, std::uint64_t limit = kDefaultInstructionLimit);

}  // namespace pelmora
