/*
 * Tests running the machine. RunProgram, StepProgram and RunToAddress each take the program
 * counter as binary text, which ReadProgramCounter accepts up to 8193. Each returns a RunReport
 * holding the outcome, the instruction count, what changed and a status message. ProgramRun
 * performs the same run in slices through Continue and must end exactly like the run done in one
 * piece. The case table kRunCases feeds both the whole checks and the sliced ones.
 */
#include "core/machine/run_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/assembler/assembler.h"
#include "core/assembler/sample_program.h"
#include "core/files/source_file.h"
#include "core/text/number_text.h"
#include "support/word_text.h"

namespace pelmora {
namespace {

using testing_support::Word;

class SampleProgram : public testing::Test {
 protected:
  // ASSERT in SetUp ends each test before its body runs when the sample does not assemble with an
  // empty status.
  void SetUp() override {
    ASSERT_EQ(AssembleProgram(SplitSourceLines(kSampleProgram), machine).Status, u"");
  }
  MachineState machine;
};

TEST_F(SampleProgram, RunsToItsStop) {
  // The run starts at address 0; Stored names only cell 10, the one cell written.
  const RunReport report = RunProgram(machine, Word(0));
  EXPECT_EQ(report.Outcome, RunOutcome::Stopped);
  EXPECT_EQ(report.Instructions, 8u);  // 0, 1, 2, 5, 6, 7, 3 and the stop at 4
  EXPECT_FALSE(report.Status.has_value());
  EXPECT_EQ(machine.Accumulator(), 8);
  EXPECT_EQ(machine.ProgramCounter(), 4);
  EXPECT_EQ(machine.Memory()[10], 8);
  EXPECT_TRUE(report.AccumulatorChanged);
  EXPECT_TRUE(report.ProgramCounterChanged);
  AddressSet stored;
  stored.Add(10);
  EXPECT_EQ(report.Stored, stored);
}

TEST_F(SampleProgram, StepsOneInstructionAtATime) {
  struct Expected {
    Cell accumulator;
    Cell programCounter;
    bool accumulatorChanged;
  };
  // The third step leaves the accumulator at -3 but moves the counter from 2 to 5, so
  // AccumulatorChanged is false while ProgramCounterChanged stays true.
  const Expected steps[] = {{-8, 1, true}, {-3, 2, true}, {-3, 5, false}};
  WideText pc = Word(0);
  for (const Expected& e : steps) {
    const RunReport report = StepProgram(machine, pc);
    EXPECT_EQ(report.Outcome, RunOutcome::Stepped);
    EXPECT_EQ(report.Instructions, 1u);
    EXPECT_EQ(report.AccumulatorChanged, e.accumulatorChanged);
    EXPECT_TRUE(report.ProgramCounterChanged);
    EXPECT_EQ(machine.Accumulator(), e.accumulator);
    EXPECT_EQ(machine.ProgramCounter(), e.programCounter);
    // StepProgram reads the counter from the text it is given, so the text is rebuilt from the
    // machine after each step.
    pc = Word(machine.ProgramCounter());
  }
}

// Cells 8192 and 8193 can still be executed, so 8193 is accepted and 8194 is not. Digits above 1,
// spaces, signs and full-width digits are refused.
TEST(ProgramCounterText, IsReadAsBinaryDigitsWithinTheMachine) {
  const std::pair<WideText, std::optional<Cell>> cases[] = {
      {u"", 0},
      {u"101", 5},
      {u"0010000000000001", 8193},
      {u"0010000000000010", std::nullopt},  // 8194
      {u"9999999999999999", std::nullopt},
      {u" 1", std::nullopt},
      {u"a", std::nullopt},
      {u"-1", std::nullopt},
      {u"１", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadProgramCounter(text), value);
}

TEST(StepProgram, InvalidTextChangesNothing) {
  MachineState machine;
  machine.ProgramCounter() = 3;
  const RunReport report = StepProgram(machine, u"x");
  EXPECT_EQ(report.Outcome, RunOutcome::InvalidProgramCounter);
  EXPECT_EQ(report.Status, u"プログラムカウンターのデータが不正です");
  EXPECT_EQ(report.Instructions, 0u);
  EXPECT_EQ(machine.ProgramCounter(), 3);
}

// Neither a stop word (40960) nor a zero word moves the counter off 5, reports a change or sets a
// message.
TEST(StepProgram, StopAndCodeZeroChangeNoDisplay) {
  for (Cell word : {Cell{40960}, Cell{0}}) {
    MachineState machine;
    machine.Memory()[5] = word;
    const RunReport report = StepProgram(machine, u"101");
    EXPECT_FALSE(report.AccumulatorChanged);
    EXPECT_FALSE(report.ProgramCounterChanged);
    EXPECT_FALSE(report.Status.has_value());
    EXPECT_EQ(machine.ProgramCounter(), 5);
  }
}

// At 8193 the word executed is the counter's own value, 8193 = 0x2000 + 1. As in runsOffTheEnd,
// this runs as load 1 and fetches the 9 held in cell 1. The counter then reaches 8194, which a
// further step refuses.
TEST(StepProgram, ExecutesTheRegisterCells) {
  MachineState machine;
  machine.Memory()[1] = 9;
  const RunReport report = StepProgram(machine, Word(8193));
  EXPECT_EQ(report.Outcome, RunOutcome::Stepped);
  EXPECT_EQ(machine.Accumulator(), 9);
  EXPECT_EQ(machine.ProgramCounter(), 8194);
  EXPECT_EQ(StepProgram(machine, Word(8194)).Outcome, RunOutcome::InvalidProgramCounter);
}

// memory lists the words set before the run; accumulator and programCounter are the values
// expected when it ends.
struct RunCase {
  const char* name;
  std::vector<std::pair<Cell, Cell>> memory;  // address, word
  std::uint64_t limit;
  RunOutcome outcome;
  std::uint64_t instructions;
  std::optional<WideText> status;
  Cell accumulator;
  Cell programCounter;
};

// In codeZero, load 9 puts 4 in the accumulator, and the zero word at 1 stalls the run as its
// second counted instruction. In stopIsCounted, a limit of 2 still ends as Stopped because the
// stop is the second instruction. In wrapsAroundAndJumps, the accumulator goes from 2147483647 to
// -2147483647 - 1.
const RunCase kRunCases[] = {
    {"codeZero",
     {{0, 0x2000 + 9}, {9, 4}},
     100,
     RunOutcome::Stalled,
     2,
     u"命令がありません : 1",
     4,
     1},
    {"endlessLoop",
     {{0, 0xC000}},
     1000,
     RunOutcome::Limit,
     1000,
     u"1000命令を実行しても停止しませんでした",
     0,
     0},
    {"defaultLimitMessage",
     {{0, 0xC000}},
     100000000,
     RunOutcome::Limit,
     100000000,
     u"100000000命令を実行しても停止しませんでした",
     0,
     0},
    {"stopIsCounted", {{0, 0xC000 + 1}, {1, 40960}}, 2, RunOutcome::Stopped, 2, std::nullopt, 0, 1},
    // load from 8191 advances to 8192, which executes the accumulator (8197:
    // load 5), then 8193 executes as load 1 and leaves 8194 behind.
    {"runsOffTheEnd",
     {{0, 0xC000 + 8191}, {8191, 0x2000 + 2}, {2, 8197}, {5, 0x5005}, {1, 77}},
     100,
     RunOutcome::InvalidProgramCounter,
     4,
     u"プログラムカウンターのデータが不正です",
     77,
     8194},
    // The limit is checked before the program counter: it ends a run that
    // stands on a register cell or outside the machine.
    {"limitOnARegister",
     {{0, 0xC000 + 8191}, {8191, 0x2000 + 2}, {2, 8197}},
     2,
     RunOutcome::Limit,
     2,
     u"2命令を実行しても停止しませんでした",
     8197,
     8192},
    {"limitOutsideTheMachine",
     {{0, 0xC000 + 8191}, {8191, 0x2000 + 2}, {2, 8197}, {5, 0x5005}, {1, 77}},
     4,
     RunOutcome::Limit,
     4,
     u"4命令を実行しても停止しませんでした",
     77,
     8194},
    {"wrapsAroundAndJumps",
     {{0, 0x2000 + 10},
      {1, 0x6000 + 11},
      {2, 0xE000 + 4},
      {3, 40960},
      {4, 40960 + 1},
      {10, 2147483647},
      {11, 1}},
     100,
     RunOutcome::Stopped,
     4,
     std::nullopt,
     -2147483647 - 1,
     4},
};

// Each case starts from a fresh machine and the empty counter text, which reads as address 0.
TEST(RunProgram, EndsWithTheStateReached) {
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.name);
    MachineState machine;
    for (const auto& [address, word] : c.memory) machine.Memory()[address] = word;
    const RunReport report = RunProgram(machine, u"", c.limit);
    EXPECT_EQ(report.Outcome, c.outcome);
    EXPECT_EQ(report.Instructions, c.instructions);
    EXPECT_EQ(report.Status, c.status);
    EXPECT_EQ(machine.Accumulator(), c.accumulator);
    EXPECT_EQ(machine.ProgramCounter(), c.programCounter);
  }
}

// Runs a case's memory in one piece and in slices, from address 0, and
// checks that both end alike: outcome, count, changes, message and machine.
void ExpectSlicesEndAsWhole(const RunCase& c, std::uint64_t slice,
                            std::optional<Cell> breakAddress) {
  MachineState whole;
  for (const auto& [address, word] : c.memory) whole.Memory()[address] = word;
  // The copy is taken before the whole run, so both machines start from the same memory.
  MachineState sliced = whole;
  const RunReport expected = breakAddress ? RunToAddress(whole, u"", *breakAddress, c.limit)
                                          : RunProgram(whole, u"", c.limit);
  ProgramRun run(sliced, u"", c.limit, breakAddress);
  std::uint64_t calls = 0;
  while (!run.Continue(slice)) ASSERT_LT(++calls, c.limit + 1);
  const RunReport& report = run.Report();
  EXPECT_EQ(report.Outcome, expected.Outcome);
  EXPECT_EQ(report.Instructions, expected.Instructions);
  EXPECT_EQ(report.AccumulatorChanged, expected.AccumulatorChanged);
  EXPECT_EQ(report.ProgramCounterChanged, expected.ProgramCounterChanged);
  EXPECT_EQ(report.Stored, expected.Stored);
  EXPECT_EQ(report.Status, expected.Status);
  // Comparing Cells checks the machines themselves, beyond what the report tells.
  EXPECT_EQ(sliced.Cells, whole.Cells);
}

// The start command in slices of several sizes ends as the run in one
// piece, the limit included.
TEST(ProgramRun, InSlicesEndsAsTheWholeRun) {
  for (const RunCase& c : kRunCases) {
    for (const std::uint64_t small : {1u, 2u, 3u, 7u, 1000u}) {
      // A long run is cut once into sixteen slices, a short one finely.
      if (c.limit > 1000000 && small != 1) continue;
      // A slice is at least limit / 16. For the case with a limit of 100000000 this is 6250000
      // instructions, so 16 calls finish it; a limit of 100 with small = 1 gives slices of 6.
      const std::uint64_t slice = std::max<std::uint64_t>(small, c.limit / 16);
      SCOPED_TRACE(testing::Message() << c.name << ", slices of " << slice);
      ExpectSlicesEndAsWhole(c, slice, std::nullopt);
    }
  }
}

// With a break address, the slices end as RunToAddress does, a break met
// at a slice's first instruction included.
TEST(ProgramRun, InSlicesWithABreakEndsAsRunToAddress) {
  for (const RunCase& c : kRunCases) {
    if (c.limit > 1000000) continue;
    // Every case starts at address 0, so a break there is met at the first instruction.
    for (const Cell breakAddress : {0, 1, 2, 3, 5}) {
      for (const std::uint64_t slice : {1u, 2u, 3u, 1000u}) {
        SCOPED_TRACE(testing::Message()
                     << c.name << ", break at " << breakAddress << ", slices of " << slice);
        ExpectSlicesEndAsWhole(c, slice, breakAddress);
      }
    }
  }
}

TEST(ProgramRun, InvalidTextEndsAtOnceWithTheMessage) {
  MachineState machine;
  // "12a" is not binary digits, so the run is already finished once it is constructed, before any
  // Continue.
  ProgramRun run(machine, u"12a");
  EXPECT_TRUE(run.Finished());
  EXPECT_EQ(run.Report().Outcome, RunOutcome::InvalidProgramCounter);
  EXPECT_EQ(run.Report().Status, RunProgram(machine, u"12a").Status);
}

TEST(RunProgram, MatchesStepByStepExecution) {
  // A program that uses every operation: counts a cell down from 5 and
  // stores each value into the view's rows.
  const std::vector<WideText> program = {
      u"L  load N", u"   subtract One", u"   store N", u"   jump minus E",
      u"   jump L", u"E  stop",         u"N  5",       u"One 1"};
  MachineState run;
  MachineState step;
  ASSERT_EQ(AssembleProgram(program, run).Status, u"");
  ASSERT_EQ(AssembleProgram(program, step).Status, u"");
  const RunReport report = RunProgram(run, u"");
  std::uint64_t steps = 0;
  AddressSet stored;
  // The first step reads "" as address 0, like RunProgram's start; later steps feed the counter
  // back as text.
  for (WideText pc = u"";; pc = Word(step.ProgramCounter())) {
    const RunReport one = StepProgram(step, pc);
    // The final step, the stop, is counted too, because the run also counts its stop as an
    // instruction.
    ++steps;
    stored |= one.Stored;
    if (one.Outcome != RunOutcome::Stepped) break;
  }
  EXPECT_EQ(report.Outcome, RunOutcome::Stopped);
  EXPECT_EQ(report.Instructions, steps);
  EXPECT_EQ(report.Stored, stored);
  EXPECT_EQ(run.Cells, step.Cells);
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST(RunProgram, LimitOfZeroRunsNothingAndKeepsTheProgramCounterCell) {
  MachineState machine;
  machine.ProgramCounter() = 3;
  // The text names address 5 and the limit is 0. The run ends as Limit with no instruction
  // executed and without writing 5 into the counter, which stays 3.
  const RunReport report = RunToAddress(machine, u"101", 7, 0);
  EXPECT_EQ(report.Outcome, RunOutcome::Limit);
  EXPECT_EQ(report.Instructions, 0u);
  EXPECT_EQ(machine.ProgramCounter(), 3);
  EXPECT_EQ(RunProgram(machine, u"101", 0).Outcome, RunOutcome::Limit);
  EXPECT_EQ(machine.ProgramCounter(), 3);
}

}  // namespace
}  // namespace pelmora
