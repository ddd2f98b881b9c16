// The next instruction told in phases (fetch, decode, execute, program
// counter update), as data a cycle view can draw. The phases are derived
// from the state before the instruction and change nothing; the machine
// changes only when the last phase ends, through StepProgram.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "core/assembler/label_table.h"
#include "core/machine/machine.h"
#include "core/machine/run_commands.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// The parts of the machine a phase lights.
enum class CyclePart : std::uint8_t {
  ProgramCounter,
  InstructionRegister,  // shown only: the machine holds no such register
  Decoder,
  Alu,
  Accumulator,
  MemoryWord,
  AddressBus,
  DataBus,
};

// A set of parts, one bit each.
class CycleParts {
 public:
  CycleParts() = default;
  CycleParts(std::initializer_list<CyclePart> parts) {
    for (const CyclePart part : parts) Add(part);
  }
  void Add(CyclePart part) { bits_ |= Bit(part); }
  bool Contains(CyclePart part) const { return (bits_ & Bit(part)) != 0; }
  bool Empty() const { return bits_ == 0; }
  bool operator==(const CycleParts&) const = default;

 private:
  static std::uint8_t Bit(CyclePart part) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(part));
  }
  std::uint8_t bits_ = 0;
};

enum class PhaseKind {
  Fetch,
  Decode,
  Execute,
  ProgramCounterUpdate,
  InvalidProgramCounter,  // the field does not read as an executable address
};

// The value a lit part carries.
struct PartValue {
  CyclePart Part = CyclePart::ProgramCounter;
  Cell Value = 0;  // the whole cell, word or address
  // FormatValueText of Value; for a word read as an instruction,
  // FormatInstructionText.
  WideText Text;
  WideText Decoded;  // for a word read as an instruction: "jump minus 5 (M)"
  bool operator==(const PartValue&) const = default;
};

// What the ALU computes in an add or a subtract: Left Sign Right = Result.
struct AluOperation {
  Cell Left = 0;  // the accumulator
  char16_t Sign = u'+';
  Cell Right = 0;  // the memory word
  Cell Result = 0;
  bool operator==(const AluOperation&) const = default;
};

struct InstructionPhase {
  PhaseKind Kind = PhaseKind::Fetch;
  CycleParts Lit;
  std::optional<Cell> MemoryWord;         // the memory word lit, 0 to 8191
  std::vector<PartValue> Values;          // in the order the sentence meets them
  std::optional<AluOperation> AluInputs;  // in the execute phase of an add or a subtract
  WideText Sentence;

  // The value on a lit part, or nothing when the phase gives it none.
  const PartValue* ValueOf(CyclePart part) const;
};

// What one step on the same state and text will do.
struct PredictedStep {
  RunOutcome Outcome = RunOutcome::Stepped;  // Stepped, Stopped, Stalled or InvalidProgramCounter
  Cell Accumulator = 0;                      // the cells after the step
  Cell ProgramCounter = 0;
  std::optional<Cell> StoredAddress;  // the word a store writes, and its value
  Cell StoredValue = 0;
  bool AccumulatorChanged = false;  // the fields a step writes back
  bool ProgramCounterChanged = false;
  std::optional<WideText> Status;  // present when the status line changes
};

struct InstructionPhases {
  std::vector<InstructionPhase> Phases;  // never empty
  std::optional<Cell> FetchAddress;      // the program counter read, 0 to 8193
  std::optional<Cell> OperandWord;       // the memory word read or written
  PredictedStep Step;
};

// The 16 bits as shown, their signed decimal, and the whole 32-bit value
// where the 16 bits do not give it back: "1111111111111000 (-8)",
// "1111111111111000 (-8、32 ビットでは 65528)".
WideText FormatValueText(Cell value);

// A word read as an instruction: its 16 bits, and its 32-bit value where
// they do not give it back ("1010000000000000").
WideText FormatInstructionText(Cell word);

// "7 + 9 = 16", "0 - (-8) = 8": the ALU's inputs and result in signed decimal.
WideText FormatAluOperation(const AluOperation& operation);

// The phases of the instruction one step on `programCounterText` executes.
InstructionPhases DescribeNextInstruction(const MachineState& machine, const LabelTable& labels,
                                          std::u16string_view programCounterText);

// Walks the phases of the next instruction one at a time, by a user's
// key or over a given time. The machine is touched only when the last phase
// ends, by the one step that it describes.
class InstructionCycle {
 public:
  InstructionCycle(const MachineState& machine, const LabelTable& labels,
                   std::u16string_view programCounterText);

  const InstructionPhases& Phases() const { return phases_; }
  const InstructionPhase& Current() const { return phases_.Phases[index_]; }
  std::size_t Index() const { return index_; }
  bool AtLastPhase() const { return index_ + 1 == phases_.Phases.size(); }

  // Moves to the next phase; false at the last one, whose end is the step.
  bool NextPhase();
  // Playing the phases within `milliseconds`, as a slow run shows them
  // between two of its instructions: the time each phase is shown, or none
  // when no phase is left to play. A player calls PlayNext after each
  // interval, while it returns true.
  std::optional<int> PlayInterval(int milliseconds) const;
  bool PlayNext();

  // Moves to the next phase. Ending the last phase takes the step with
  // StepProgram and returns its report; the caller then describes the new
  // next instruction.
  std::optional<RunReport> Advance(MachineState& machine, std::u16string_view programCounterText);

 private:
  InstructionPhases phases_;
  std::size_t index_ = 0;
};

}  // namespace pelmora
