// The simulated computer: 8192 memory words, the accumulator and the program
// counter, held as one contiguous run of cells, and the execution of one
// instruction on it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/cell.h"

namespace pelmora {

constexpr std::size_t kMemorySize = 8192;
constexpr std::size_t kAccumulatorIndex = 8192;
constexpr std::size_t kProgramCounterIndex = 8193;
constexpr std::size_t kCellCount = 8194;

// Instruction word: operation code in bits 15 to 13, address in bits 12 to 0.
constexpr Cell kOperationBase = 0x2000;
constexpr int OperationCode(Cell word) { return (word & 0xE000) >> 13; }
constexpr Cell OperandAddress(Cell word) { return word & 0x1FFF; }

// The eight operation codes; an instruction word's base value is its code
// times kOperationBase.
enum class Operation : int {
  None = 0,
  Load = 1,
  Store = 2,
  Add = 3,
  Subtract = 4,
  Stop = 5,
  Jump = 6,
  JumpMinus = 7,
};

constexpr Operation DecodeOperation(Cell word) {
  return static_cast<Operation>(OperationCode(word));
}
constexpr Cell BaseValue(Operation operation) {
  return static_cast<Cell>(operation) * kOperationBase;
}

// Memory (indices 0..8191), Accumulator (8192), ProgramCounter (8193).
// Instruction fetch indexes the whole run, so it can reach the registers.
struct MachineState {
  std::array<Cell, kCellCount> Cells{};

  Cell* Memory() { return Cells.data(); }
  const Cell* Memory() const { return Cells.data(); }
  Cell& Accumulator() { return Cells[kAccumulatorIndex]; }
  Cell Accumulator() const { return Cells[kAccumulatorIndex]; }
  Cell& ProgramCounter() { return Cells[kProgramCounterIndex]; }
  Cell ProgramCounter() const { return Cells[kProgramCounterIndex]; }

  void Reset() { Cells.fill(0); }
};

// Stalled: a code-0 word did nothing and left the program counter where it
// was, so a run can go no further.
enum class InstructionStatus { Advanced, Stopped, Stalled };

struct InstructionOutcome {
  InstructionStatus Status = InstructionStatus::Stalled;
  bool AccumulatorChanged = false;
  std::optional<Cell> StoredAddress;  // present for "store" only
};

// The lowest and highest program counter value that may be executed: the
// whole run of cells, registers included.
constexpr Cell kLowestProgramCounter = 0;
constexpr Cell kHighestProgramCounter = static_cast<Cell>(kCellCount - 1);
constexpr bool IsExecutableProgramCounter(Cell value) {
  return value >= kLowestProgramCounter && value <= kHighestProgramCounter;
}

// Performs one instruction. The program counter value is stored first, then
// the word at that index is fetched, so fetching from 8193 reads the value
// just stored. The caller passes only values from 0 to 8193.
// Defined here so that a caller's loop compiles into one switch with the
// outcome in registers: called out of line, the outcome goes back through
// memory and the call costs several times the instruction itself.
inline InstructionOutcome ExecuteInstruction(MachineState& machine, Cell programCounter) {
  Cell& pc = machine.ProgramCounter();
  Cell& acc = machine.Accumulator();
  pc = programCounter;
  const Cell word = machine.Cells[static_cast<std::size_t>(pc)];
  const Cell address = OperandAddress(word);
  Cell* memory = machine.Memory();

  InstructionOutcome outcome;
  outcome.Status = InstructionStatus::Advanced;
  switch (DecodeOperation(word)) {
    case Operation::None:
      outcome.Status = InstructionStatus::Stalled;
      return outcome;
    case Operation::Load:
      acc = memory[address];
      outcome.AccumulatorChanged = true;
      break;
    case Operation::Store:
      memory[address] = acc;
      outcome.StoredAddress = address;
      break;
    case Operation::Add:
      acc = WrapAdd(acc, memory[address]);
      outcome.AccumulatorChanged = true;
      break;
    case Operation::Subtract:
      acc = WrapSubtract(acc, memory[address]);
      outcome.AccumulatorChanged = true;
      break;
    case Operation::Stop:
      outcome.Status = InstructionStatus::Stopped;
      return outcome;
    case Operation::Jump:
      pc = address;
      return outcome;
    case Operation::JumpMinus:
      if (acc < 0) {
        pc = address;
        return outcome;
      }
      break;
  }
  pc = WrapAdd(pc, 1);
  return outcome;
}

}  // namespace pelmora
