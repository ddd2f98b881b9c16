// The step and start commands on the machine: read the program counter text,
// execute, and report what changed, so that any front end can redraw.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/machine/address_set.h"
#include "core/machine/machine.h"
#include "core/text/narrow_text.h"

namespace pelmora {

constexpr std::uint64_t kDefaultInstructionLimit = 100000000;

enum class RunOutcome {
  Stopped,                // a "stop" word was met
  Stalled,                // a code-0 word was met: the run can go no further
  Limit,                  // the instruction limit was reached
  InvalidProgramCounter,  // the text or a reached value cannot be executed
  Stepped,                // one instruction advanced (step only)
  ReachedBreak,           // stopped before the break address (run to an address)
};

struct RunReport {
  RunOutcome Outcome = RunOutcome::Stopped;
  std::uint64_t Instructions = 0;      // words executed, a final stop included
  bool AccumulatorChanged = false;     // show the accumulator again
  bool ProgramCounterChanged = false;  // show the program counter again
  AddressSet Stored;                   // the memory words that were stored
  std::optional<WideText> Status;      // present when the status line changes
};

// Reads the program counter text as binary digits; empty is 0. Returns
// nothing when the text does not parse or the value is not executable.
std::optional<Cell> ReadProgramCounter(std::u16string_view text);

// One instruction from the program counter text. A code-0 word or a stop
// changes nothing and sets no message.
RunReport StepProgram(MachineState& machine, std::u16string_view programCounterText);

// Instructions from the program counter text until a stop, a code-0 word, a
// program counter outside the machine, or `limit` instructions.
RunReport RunProgram(MachineState& machine, std::u16string_view programCounterText,
                     std::uint64_t limit = kDefaultInstructionLimit);

// As RunProgram, and it also stops before executing the word at
// `breakAddress` whenever it gets there after its first instruction
// (outcome ReachedBreak, with a status naming the address).
RunReport RunToAddress(MachineState& machine, std::u16string_view programCounterText,
                       Cell breakAddress, std::uint64_t limit = kDefaultInstructionLimit);

// A run to an address that ends with no message of its own (at a stop)
// clears its own earlier break message when the status line still shows
// it, since that line no longer says where the program is.
void ClearStaleBreakMessage(RunReport& report, std::u16string_view shownStatus);

// A start command taken in slices, so that a front end can stay responsive
// between them: the same instructions, report and message as RunProgram,
// or, with a break address, as RunToAddress.
class ProgramRun {
 public:
  ProgramRun(MachineState& machine, std::u16string_view programCounterText,
             std::uint64_t limit = kDefaultInstructionLimit,
             std::optional<Cell> breakAddress = std::nullopt);

  // Runs at most `slice` more instructions; true once the run has ended.
  bool Continue(std::uint64_t slice);
  bool Finished() const { return finished_; }
  // The whole run's report so far; complete once it has ended.
  const RunReport& Report() const { return report_; }

 private:
  MachineState& machine_;
  std::uint64_t limit_;
  std::optional<Cell> breakAddress_;
  bool finished_ = false;
  RunReport report_;
};

// One instruction as start executes it, with start's messages, except that
// an instruction that advanced is Stepped with no message.
RunReport RunOneInstruction(MachineState& machine, std::u16string_view programCounterText);

// A run taken one instruction at a time, so that a front end can redraw
// between them: the same ends and messages as RunProgram with `limit`.
class SlowRun {
 public:
  explicit SlowRun(std::uint64_t limit = kDefaultInstructionLimit) : limit_(limit) {}

  // The next instruction from the program counter text. After a tick whose
  // outcome is not Stepped the run has ended.
  RunReport Tick(MachineState& machine, std::u16string_view programCounterText);
  bool Finished() const { return finished_; }
  std::uint64_t Executed() const { return executed_; }

 private:
  std::uint64_t limit_;
  std::uint64_t executed_ = 0;
  bool finished_ = false;
};

}  // namespace pelmora
