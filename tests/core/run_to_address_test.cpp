// Run to an address and the slow run, on a countdown loop and the sample.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/assembler/assembler.h"
#include "core/assembler/sample_program.h"
#include "core/files/source_file.h"
#include "core/machine/run_commands.h"
#include "core/text/number_text.h"
#include "support/word_text.h"

namespace pelmora {
namespace {

using testing_support::Word;

// Returns the machine even when assembly fails, so a case with a bad program still runs and fails
// on its own checks rather than stopping the test.
MachineState Assembled(const std::vector<WideText>& lines) {
  MachineState machine;
  EXPECT_EQ(AssembleProgram(lines, machine).Status, u"");
  return machine;
}

// Counts N from 2 down to -1: the loop body is lines 1 to 4, the stop line 5.
const std::vector<WideText> kCountdown = {
    u"    load N", u"L   subtract One", u"    store N", u"    jump minus E",
    u"    jump L", u"E   stop",         u"N   2",       u"One 1",
};

// The break address is 1, the subtract line, and the limit is left at its default in every call.
TEST(RunToAddress, StopsAtALineInTheLoopOncePerRound) {
  MachineState machine = Assembled(kCountdown);
  // Each press goes once more round the loop: the first from line 0, the
  // others from the break line itself, which does not stop them at once.
  const Cell counts[] = {2, 1, 0};
  // Round 0 runs only the load at 0 before reaching 1; later rounds start on 1 and run subtract,
  // store, jump minus and jump L before the break is seen again.
  const std::uint64_t instructions[] = {1, 4, 4};
  for (int round = 0; round < 3; ++round) {
    // The program counter text is re-read from the machine, as a front end would show it after the
    // previous press.
    const RunReport report = RunToAddress(machine, Word(machine.ProgramCounter()), 1);
    EXPECT_EQ(report.Outcome, RunOutcome::ReachedBreak);
    EXPECT_EQ(report.Status, u"カーソル行で停止しました : 1");
    EXPECT_EQ(report.Instructions, instructions[round]);
    EXPECT_EQ(machine.ProgramCounter(), 1);
    EXPECT_EQ(machine.Accumulator(), counts[round]);
  }
  // The last round leaves the loop and ends at the stop as start does.
  const RunReport last = RunToAddress(machine, Word(1), 1);
  // N is now 0, so subtract gives -1, store writes it to N at 6, jump minus goes to E at 5 and the
  // stop ends the run without reaching 1.
  EXPECT_EQ(last.Outcome, RunOutcome::Stopped);
  EXPECT_FALSE(last.Status.has_value());
  EXPECT_EQ(machine.ProgramCounter(), 5);
  EXPECT_EQ(machine.Memory()[6], -1);
}

// Each run starts at 0 on a fresh assembly, so the break at 0 is passed over at the start and
// never met again.
TEST(RunToAddress, LinesOutsideTheLoop) {
  struct Case {
    const char* name;
    Cell breakAddress;
    RunOutcome outcome;
    Cell programCounter;
  };
  const Case cases[] = {
      {"the line behind the loop", 5, RunOutcome::ReachedBreak, 5},
      {"a data line never executed", 6, RunOutcome::Stopped, 5},
      {"the first line, never reached again", 0, RunOutcome::Stopped, 5},
      {"past the program", 8191, RunOutcome::Stopped, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineState machine = Assembled(kCountdown);
    // Only address 5 lies on the path the loop takes, so it alone ends in ReachedBreak; every
    // other row runs on to the stop at 5.
    const RunReport report = RunToAddress(machine, Word(0), c.breakAddress);
    EXPECT_EQ(report.Outcome, c.outcome);
    EXPECT_EQ(machine.ProgramCounter(), c.programCounter);
    EXPECT_EQ(machine.Memory()[6], -1);  // the loop ran to its end
  }
}

TEST(RunToAddress, KeepsStartsLimitAndMessages) {
  MachineState machine = Assembled({u"L   jump L"});
  // The jump to itself never reaches 5, so the limit of 10 ends the run and its number appears in
  // the message.
  RunReport report = RunToAddress(machine, Word(0), 5, 10);
  EXPECT_EQ(report.Outcome, RunOutcome::Limit);
  EXPECT_EQ(report.Status, u"10命令を実行しても停止しませんでした");

  report = RunToAddress(machine, u"x", 0);
  EXPECT_EQ(report.Outcome, RunOutcome::InvalidProgramCounter);
  EXPECT_EQ(report.Status, u"プログラムカウンターのデータが不正です");

  MachineState empty;
  // A fresh machine holds a code-0 word at address 0, so the first fetch stalls and the message
  // names that address.
  report = RunToAddress(empty, Word(0), 3);
  EXPECT_EQ(report.Status, u"命令がありません : 0");
}

// A run to a line that ends at a stop leaves no stale break message; any
// other status line stays, and a run that writes its own message writes it.
TEST(RunToAddress, ClearsItsOwnStaleBreakMessageOnly) {
  struct Case {
    const char* name;
    Cell breakAddress;
    std::uint64_t limit;
    WideText shown;
    std::optional<WideText> status;
  };
  // Break address 6 is the data line N, which is never executed, so those runs end at the stop;
  // only the row with limit 3 and the row breaking at 1 end any other way.
  const Case cases[] = {
      {"a stop after a break message", 6, kDefaultInstructionLimit, u"カーソル行で停止しました : 1",
       WideText()},
      {"a stop after another line's break message", 6, kDefaultInstructionLimit,
       u"カーソル行で停止しました : 8191", WideText()},
      {"a stop after an assembly message", 6, kDefaultInstructionLimit, u"オペランドが不正です : 3",
       std::nullopt},
      {"a stop after a text that only begins as a break message", 6, kDefaultInstructionLimit,
       u"カーソル行で停止しました : ", std::nullopt},
      {"a stop after a break message with more text", 6, kDefaultInstructionLimit,
       u"カーソル行で停止しました : 1 ", std::nullopt},
      {"a stop after an empty line", 6, kDefaultInstructionLimit, u"", std::nullopt},
      {"the limit after a break message", 6, 3, u"カーソル行で停止しました : 1",
       u"3命令を実行しても停止しませんでした"},
      {"a new break after a break message", 1, kDefaultInstructionLimit,
       u"カーソル行で停止しました : 4", u"カーソル行で停止しました : 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineState machine = Assembled(kCountdown);
    RunReport report = RunToAddress(machine, Word(0), c.breakAddress, c.limit);
    // Works on the report in place, given the text the status line showed before the run.
    ClearStaleBreakMessage(report, c.shown);
    // An empty WideText clears the status line, while nullopt leaves the shown text alone; only a
    // shown text that exactly matches a break message with its address gets cleared.
    EXPECT_EQ(report.Status, c.status);
  }
}

// The tick and the step both start from the same pc text, so every report field and every memory
// cell must agree after each instruction.
TEST(SlowRun, TicksAsStepsAndEndsAsStartDoes) {
  MachineState slow = Assembled(SplitSourceLines(kSampleProgram));
  MachineState stepped = slow;
  SlowRun run;
  std::vector<Cell> visited;
  while (!run.Finished()) {
    const WideText pc = Word(slow.ProgramCounter());
    const RunReport tick = run.Tick(slow, pc);
    const RunReport step = StepProgram(stepped, pc);
    EXPECT_EQ(tick.Outcome, step.Outcome);
    EXPECT_EQ(tick.AccumulatorChanged, step.AccumulatorChanged);
    EXPECT_EQ(tick.ProgramCounterChanged, step.ProgramCounterChanged);
    EXPECT_EQ(tick.Stored, step.Stored);
    EXPECT_FALSE(tick.Status.has_value());
    EXPECT_EQ(slow.Cells, stepped.Cells);
    visited.push_back(slow.ProgramCounter());
  }
  // From 0: the load, the add, then jump minus goes to 5 because -8 + 5 is negative; 5, 6 and 7
  // lead back to 3, the store to 4, and the stop at 4 leaves the counter there.
  EXPECT_EQ(visited, (std::vector<Cell>{1, 2, 5, 6, 7, 3, 4, 4}));
  EXPECT_EQ(run.Executed(), 8u);
}

TEST(SlowRun, EndsWithStartsMessages) {
  struct Case {
    const char* name;
    std::vector<WideText> program;
    WideText programCounter;
    std::uint64_t limit;
    // Counts the ticks including the last one, which ends the run.
    int ticks;  // until the run ends
    RunOutcome outcome;
    WideText status;
  };
  // In the code-0 case, A's word 5 sits at address 1, so the second tick reads it as an
  // instruction and stalls.
  const Case cases[] = {
      {"a code-0 word",
       {u"    load A", u"A   5"},
       Word(0),
       100,
       2,
       RunOutcome::Stalled,
       u"命令がありません : 1"},
      {"the instruction limit",
       {u"L   jump L"},
       Word(0),
       3,
       3,
       RunOutcome::Limit,
       u"3命令を実行しても停止しませんでした"},
      {"a field that does not parse",
       {u"    stop"},
       u"1 0",
       100,
       1,
       RunOutcome::InvalidProgramCounter,
       u"プログラムカウンターのデータが不正です"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineState machine = Assembled(c.program);
    SlowRun run(c.limit);
    WideText pc = c.programCounter;
    // Keeps only the last report, which carries the message that ends the run.
    RunReport tick;
    int ticks = 0;
    while (!run.Finished()) {
      tick = run.Tick(machine, pc);
      // The next tick is given the counter as text, as the window would pass it.
      pc = Word(machine.ProgramCounter());
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(tick.Outcome, c.outcome);
    EXPECT_EQ(tick.Status, c.status);
  }
}

}  // namespace
}  // namespace pelmora
