// The run loop is a second copy of the instruction switch, written for speed.
// These tests hold it to ExecuteInstruction: every row of the operation table
// through all three paths, then whole runs over seeded random memory images
// against the plain model of one ExecuteInstruction per instruction.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/machine/machine.h"
#include "core/machine/run_commands.h"
#include "core/text/number_text.h"
#include "support/instruction_cases.h"
#include "support/run_model.h"
#include "support/word_text.h"

namespace pelmora {
namespace {

using testing_support::InstructionCase;
using testing_support::kInstructionCases;
using testing_support::ModelRun;
using testing_support::RunDifference;
using testing_support::RunModel;
using testing_support::Word;

MachineState Fixture(const InstructionCase& c) {
  MachineState machine;
  machine.Memory()[c.programCounter] = c.word;
  machine.Memory()[5] = c.operand;
  machine.Accumulator() = c.accumulator;
  return machine;
}

// What a run of one instruction reports for the row: a step calls an
// instruction that advanced "stepped", a run with a limit of 1 "limit".
RunOutcome OutcomeOf(InstructionStatus status, RunOutcome advanced) {
  switch (status) {
    case InstructionStatus::Stopped:
      return RunOutcome::Stopped;
    case InstructionStatus::Stalled:
      return RunOutcome::Stalled;
    case InstructionStatus::Advanced:
      break;
  }
  return advanced;
}

void ExpectRowResult(const InstructionCase& c, const RunReport& report, const MachineState& machine,
                     RunOutcome advanced) {
  EXPECT_EQ(report.Outcome, OutcomeOf(c.status, advanced));
  EXPECT_EQ(report.Instructions, 1u);
  EXPECT_EQ(report.AccumulatorChanged, c.accumulatorChanged);
  EXPECT_EQ(report.ProgramCounterChanged, c.status == InstructionStatus::Advanced);
  AddressSet stored;
  if (c.storedAddress) stored.Add(*c.storedAddress);
  EXPECT_EQ(report.Stored, stored);
  EXPECT_EQ(machine.Accumulator(), c.accumulatorAfter);
  EXPECT_EQ(machine.ProgramCounter(), c.programCounterAfter);
  EXPECT_EQ(machine.Memory()[5], c.operandAfter);
}

TEST(RunLoopDifferential, EveryOperationTableRowThroughEachPath) {
  for (const InstructionCase& c : kInstructionCases) {
    SCOPED_TRACE(c.name);
    MachineState direct = Fixture(c);
    ExecuteInstruction(direct, c.programCounter);

    MachineState stepped = Fixture(c);
    ExpectRowResult(c, StepProgram(stepped, Word(c.programCounter)), stepped, RunOutcome::Stepped);
    EXPECT_EQ(stepped.Cells, direct.Cells);

    MachineState run = Fixture(c);
    ExpectRowResult(c, RunProgram(run, Word(c.programCounter), 1), run, RunOutcome::Limit);
    EXPECT_EQ(run.Cells, direct.Cells);

    // The break is never taken before the first instruction.
    MachineState toAddress = Fixture(c);
    ExpectRowResult(c, RunToAddress(toAddress, Word(c.programCounter), c.programCounter, 1),
                    toAddress, RunOutcome::Limit);
    EXPECT_EQ(toAddress.Cells, direct.Cells);
  }
}

// Programs confined to the low 64 words, so that they loop, store into
// their own code and now and then stop, stall or run off into the registers.
class RandomImages {
 public:
  explicit RandomImages(std::uint32_t seed) : random_(seed) {}

  MachineState Next() {
    MachineState machine;
    for (Cell address = 0; address < 64; ++address) machine.Memory()[address] = Word();
    machine.Memory()[8191] = Word();
    machine.Accumulator() = Pick({-2, -1, 0, 1, 2, static_cast<Cell>(random_())});
    return machine;
  }

  Cell ProgramCounter() { return Pick({0, 1, 17, 63, 8191, 8192, 8193, 8194}); }
  Cell BreakAddress() { return static_cast<Cell>(random_() % 64); }
  std::uint64_t Limit() { return 1 + random_() % 50000; }

 private:
  Cell Word() {
    // Mostly instructions; codes 0 and 5 are rare so that runs go on.
    static constexpr int kCodes[] = {1, 1, 2, 2, 3, 3, 4, 4, 6, 7, 7, 7, 0, 5};
    const int code = kCodes[random_() % std::size(kCodes)];
    const Cell address = random_() % 16 == 0 ? 8191 : static_cast<Cell>(random_() % 64);
    const Cell high = random_() % 8 == 0 ? static_cast<Cell>(random_() & 0xFFFF0000u) : 0;
    return high | (code * kOperationBase + address);
  }

  Cell Pick(std::initializer_list<Cell> values) {
    return values.begin()[random_() % values.size()];
  }

  std::mt19937 random_;
};

void ExpectSameRun(const RunReport& report, const MachineState& machine, const ModelRun& model,
                   const MachineState& modelMachine) {
  ASSERT_EQ(RunDifference(report, machine, model, modelMachine), "");
}

TEST(RunLoopDifferential, RandomImagesRunAsTheModel) {
  RandomImages images(20261216);
  for (int image = 0; image < 10000; ++image) {
    SCOPED_TRACE("image " + std::to_string(image));
    const MachineState start = images.Next();
    const Cell pc = images.ProgramCounter();
    const std::uint64_t limit = images.Limit();
    const Cell breakAddress = images.BreakAddress();

    MachineState run = start;
    MachineState model = start;
    ExpectSameRun(RunProgram(run, Word(pc), limit), run, RunModel(model, pc, limit), model);

    run = start;
    model = start;
    ExpectSameRun(RunToAddress(run, Word(pc), breakAddress, limit), run,
                  RunModel(model, pc, limit, breakAddress), model);
  }
}

}  // namespace
}  // namespace pelmora
