// The command history: what an entry keeps, what stepping back restores, and
// the limits that drop the oldest entries.
#include "core/session/history.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

CommandTexts Texts(const char16_t* status, const char16_t* pc = u"0") {
  return {u"0000000000000000", pc, u"0000:0000000000000000", status};
}

TEST(CommandHistory, StepBackRestoresTheCellsAndTextsOfEachCommand) {
  MachineState machine;
  CommandHistory history;
  EXPECT_FALSE(history.CanStepBack());

  // Three commands, each changing other cells and texts.
  std::vector<MachineState> states = {machine};
  std::vector<CommandTexts> texts = {Texts(u"")};
  const auto command = [&](auto change, CommandTexts after) {
    history.Begin(machine, texts.back());
    change(machine);
    history.End(machine, after);
    states.push_back(machine);
    texts.push_back(after);
  };
  command([](MachineState& m) { m.Memory()[3] = 7; }, Texts(u"", u"1"));
  command([](MachineState& m) { m.Accumulator() = -1, m.ProgramCounter() = 8193; },
          Texts(u"x", u"10"));
  command([](MachineState& m) { m.Memory()[0] = 1, m.Memory()[8191] = 2; }, Texts(u"y"));
  EXPECT_EQ(history.Size(), 3u);

  for (int k = 2; k >= 0; --k) {
    const std::optional<Restored> restored = history.StepBack(machine);
    ASSERT_TRUE(restored);
    EXPECT_EQ(machine.Cells, states[k].Cells);
    EXPECT_EQ(restored->Texts, texts[k]);
  }
  EXPECT_FALSE(history.CanStepBack());
  EXPECT_FALSE(history.StepBack(machine));
  EXPECT_EQ(history.Bytes(), 0u);
}

TEST(CommandHistory, ReportsTheMemoryWordsItRestored) {
  MachineState machine;
  CommandHistory history;
  history.Begin(machine, Texts(u""));
  machine.Memory()[5] = 1;
  machine.Memory()[8191] = 1;
  machine.Accumulator() = 1;  // a register, not a memory row
  history.End(machine, Texts(u""));
  AddressSet expected;
  expected.Add(5);
  expected.Add(8191);
  EXPECT_EQ(history.StepBack(machine)->Memory, expected);
}

TEST(CommandHistory, KeepsNoEntryForACommandThatChangedNothing) {
  MachineState machine;
  CommandHistory history;
  history.Begin(machine, Texts(u"a"));
  history.End(machine, Texts(u"a"));
  EXPECT_FALSE(history.CanStepBack());

  // A changed status line alone is an entry.
  history.Begin(machine, Texts(u"a"));
  history.End(machine, Texts(u"b"));
  EXPECT_TRUE(history.CanStepBack());

  // End without Begin records nothing.
  history.End(machine, Texts(u"c"));
  EXPECT_EQ(history.Size(), 1u);
}

TEST(CommandHistory, DropsTheOldestBeyondTenThousandEntries) {
  MachineState machine;
  CommandHistory history;
  for (Cell k = 1; k <= 10005; ++k) {
    history.Begin(machine, Texts(u""));
    machine.Accumulator() = k;
    history.End(machine, Texts(u""));
  }
  EXPECT_EQ(history.Size(), CommandHistory::kMaxEntries);
  while (history.StepBack(machine)) {
  }
  // The first five commands can no longer be taken back.
  EXPECT_EQ(machine.Accumulator(), 5);
}

TEST(CommandHistory, DropsTheOldestBeyondSixtyFourMegabytes) {
  MachineState machine;
  CommandHistory history;
  // Each command changes every cell: about 48 kB an entry.
  for (Cell k = 1; k <= 2000; ++k) {
    history.Begin(machine, Texts(u""));
    machine.Cells.fill(k);
    history.End(machine, Texts(u""));
    ASSERT_LE(history.Bytes(), CommandHistory::kMaxBytes);
  }
  EXPECT_LT(history.Size(), 2000u);
  EXPECT_GT(history.Size(), 1000u);
  const std::size_t kept = history.Size();
  while (history.StepBack(machine)) {
  }
  EXPECT_EQ(machine.Cells[0], static_cast<Cell>(2000 - kept));
}

TEST(CommandHistory, ClearForgetsEverything) {
  MachineState machine;
  CommandHistory history;
  history.Begin(machine, Texts(u""));
  machine.Memory()[1] = 1;
  history.End(machine, Texts(u""));
  history.Begin(machine, Texts(u""));  // a command still open is forgotten too
  history.Clear();
  machine.Memory()[2] = 1;
  history.End(machine, Texts(u""));
  EXPECT_FALSE(history.CanStepBack());
  EXPECT_EQ(history.Bytes(), 0u);
}

}  // namespace
}  // namespace pelmora
