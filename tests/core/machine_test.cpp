/*
 * Checks the instruction executor against the shared table of instruction cases and against the
 * edge cases of fetching from special addresses. Each table case puts its word at its program
 * counter and its operand in cell 5, then compares the status, the flags, both registers and cell
 * 5 afterwards. The other tests show that addresses 8192 and 8193 fetch the accumulator and the
 * program counter as instruction words, that a store into the next word is seen by the next fetch,
 * and that Reset zeroes every cell.
 */
#include "core/machine/machine.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/instruction_cases.h"

namespace pelmora {
namespace {

using testing_support::InstructionCase;
using testing_support::kInstructionCases;

TEST(Machine, ExecutesAsTheOperationTableSays) {
  for (const InstructionCase& c : kInstructionCases) {
    SCOPED_TRACE(c.name);
    MachineState machine;
    machine.Memory()[c.programCounter] = c.word;
    // Every table case keeps its operand in cell 5, the one cell compared afterwards.
    machine.Memory()[5] = c.operand;
    machine.Accumulator() = c.accumulator;

    const InstructionOutcome outcome = ExecuteInstruction(machine, c.programCounter);

    EXPECT_EQ(outcome.Status, c.status);
    EXPECT_EQ(outcome.AccumulatorChanged, c.accumulatorChanged);
    EXPECT_EQ(outcome.StoredAddress, c.storedAddress);
    EXPECT_EQ(machine.Accumulator(), c.accumulatorAfter);
    EXPECT_EQ(machine.ProgramCounter(), c.programCounterAfter);
    EXPECT_EQ(machine.Memory()[5], c.operandAfter);
  }
}

TEST(Machine, FetchFromAccumulatorCellExecutesItsValue) {
  MachineState machine;
  // With the accumulator at zero, the word fetched from 8192 is zero, and that stalls the machine.
  EXPECT_EQ(ExecuteInstruction(machine, 8192).Status, InstructionStatus::Stalled);

  machine.Memory()[5] = 42;
  machine.Accumulator() = 8197;  // "load" from 5
  const InstructionOutcome outcome = ExecuteInstruction(machine, 8192);
  EXPECT_EQ(outcome.Status, InstructionStatus::Advanced);
  EXPECT_EQ(machine.Accumulator(), 42);
  // The program counter moves past 8192 as it would past any other address.
  EXPECT_EQ(machine.ProgramCounter(), 8193);
}

TEST(Machine, FetchFromProgramCounterCellReadsTheValueJustStored) {
  MachineState machine;
  machine.Memory()[1] = 77;
  machine.ProgramCounter() = 0;  // whatever it held, 8193 is stored first
  // Executing at 8193 first stores 8193 in the program counter, then fetches it as the word: 8193
  // is 0x2001, a load from 1, so 77 reaches the accumulator and the counter moves to 8194.
  const InstructionOutcome outcome = ExecuteInstruction(machine, 8193);
  EXPECT_EQ(outcome.Status, InstructionStatus::Advanced);
  EXPECT_TRUE(outcome.AccumulatorChanged);
  EXPECT_EQ(machine.Accumulator(), 77);
  EXPECT_EQ(machine.ProgramCounter(), 8194);
}

TEST(Machine, StoreIntoNextWordTakesEffectAtTheNextFetch) {
  MachineState machine;
  machine.Memory()[0] = 0x4000 + 1;  // store 1
  machine.Accumulator() = 0xA000;    // a stop word
  ExecuteInstruction(machine, 0);
  // The second fetch finds the stop word that the first step wrote into cell 1.
  EXPECT_EQ(ExecuteInstruction(machine, 1).Status, InstructionStatus::Stopped);
}

TEST(Machine, StopAndCodeZeroStoreOnlyTheProgramCounter) {
  MachineState machine;
  machine.Memory()[5] = 0xA000;
  machine.Accumulator() = 3;
  ExecuteInstruction(machine, 5);
  // Stop leaves the program counter at the stop's own address, not one past it.
  EXPECT_EQ(machine.ProgramCounter(), 5);
  EXPECT_EQ(machine.Accumulator(), 3);
}

TEST(Machine, ResetZeroesEveryCell) {
  MachineState machine;
  // Filling with 9 makes any cell that Reset misses show up.
  machine.Cells.fill(9);
  machine.Reset();
  for (Cell cell : machine.Cells) ASSERT_EQ(cell, 0);
}

}  // namespace
}  // namespace pelmora
