/*
 * Executes one instruction on the machine state and reports its status, any change to the
 * accumulator and any stored address.
 */
#include "machine.h"

namespace pelmora {

InstructionOutcome ExecuteInstruction(MachineState& machine, Cell programCounter) {
  Cell& pc = machine.ProgramCounter();
  Cell& acc = machine.Accumulator();
  // The counter is stored before the fetch, so a fetch at 8193 reads the value just stored.
  pc = programCounter;
  // Indices 8192 and 8193 fetch the registers themselves as instruction words.
  const Cell word = machine.Cells[static_cast<std::size_t>(pc)];
  const Cell address = OperandAddress(word);
  Cell* memory = machine.Memory();

  InstructionOutcome outcome;
  outcome.Status = InstructionStatus::Advanced;
  switch (OperationCode(word)) {
    case kNone:
      outcome.Status = InstructionStatus::NoOperation;
      return outcome;
    case kLoad:
      acc = memory[address];
      outcome.AccumulatorChanged = true;
      break;
    case kStore:
      memory[address] = acc;
      outcome.StoredAddress = address;
      break;
    case kAdd:
      acc = WrapAdd(acc, memory[address]);
      outcome.AccumulatorChanged = true;
      break;
    case kSubtract:
      acc = WrapSubtract(acc, memory[address]);
      outcome.AccumulatorChanged = true;
      break;
    case kStop:
      outcome.Status = InstructionStatus::Stopped;
      return outcome;
    case kJump:
      // Returning here skips the increment below, so the counter keeps the jump target.
      pc = address;
      return outcome;
    case kJumpMinus:
      if (acc < 0) {
        pc = address;
        return outcome;
      }
      break;
  }
  // From 8193 this gives 8194, which IsExecutableProgramCounter refuses for the next instruction.
  pc = WrapAdd(pc, 1);
  return outcome;
}

}  // namespace pelmora
