// The picture of a phase: values carried from earlier phases, buses showing
// a value only while lit, a store's new value on its lit word, and the
// strip's tags and gaps.
#include "core/cycle/cycle_picture.h"

#include <gtest/gtest.h>

#include "core/assembler/assembler.h"

namespace pelmora {
namespace {

using enum CycleBoxId;

// store 100 at 0, the accumulator 7: fetch, decode, execute, update.
struct StoreFixture {
  StoreFixture() {
    machine.Memory()[0] = 0x4000 + 100;
    machine.Accumulator() = 7;
    phases = DescribeNextInstruction(machine, labels, u"0");
  }
  CyclePicture At(std::size_t index) const {
    return PictureOfPhase(phases, index, machine, labels);
  }
  MachineState machine;
  LabelTable labels;
  InstructionPhases phases;
};

TEST(CyclePicture, CarriesEachBoxsLatestValueAndShowsBusesOnlyWhileLit) {
  const StoreFixture store;
  ASSERT_EQ(store.phases.Phases.size(), 4u);
  const CyclePicture fetch = store.At(0);
  EXPECT_TRUE(fetch.Box(AddressBus).Lit);
  EXPECT_EQ(fetch.Box(AddressBus).Value, u"0000000000000000 (0)");
  EXPECT_EQ(fetch.Box(OperationCode).Value, u"010 (2)");
  EXPECT_EQ(fetch.Box(InstructionAddress).Value, u"0000001100100 (100)");
  EXPECT_TRUE(fetch.Box(Decoder).Value.empty());

  const CyclePicture decode = store.At(1);
  EXPECT_FALSE(decode.Box(AddressBus).Lit);
  EXPECT_TRUE(decode.Box(AddressBus).Value.empty());
  EXPECT_EQ(decode.Box(Decoder).Value, u"store 100");
  EXPECT_EQ(decode.Box(OperationCode).Value, u"010 (2)");  // kept from the fetch

  const CyclePicture update = store.At(3);
  EXPECT_EQ(update.Box(Decoder).Value, u"store 100");
  EXPECT_EQ(update.Box(ProgramCounter).Value, u"0000000000000001 (1)");
  EXPECT_EQ(update.Box(Accumulator).Value, u"0000000000000111 (7)");
  EXPECT_EQ(update.Index, 3u);
  EXPECT_EQ(update.Count, 4u);
  EXPECT_EQ(store.At(99).Index, 3u);  // kept within the phases
}

TEST(CyclePicture, StripTagsBothWordsAndLightsTheStoredOneWithItsNewValue) {
  const StoreFixture store;
  const CyclePicture execute = store.At(2);
  EXPECT_EQ(execute.Sentence, store.phases.Phases[2].Sentence);
  std::vector<Cell> addresses;
  for (const CycleStripRow& row : execute.Strip) addresses.push_back(row.Address);
  EXPECT_EQ(addresses, (std::vector<Cell>{0, 1, 99, 100, 101}));
  EXPECT_EQ(execute.Strip[0].Tag, u"PC →");
  EXPECT_FALSE(execute.Strip[0].GapBefore);
  EXPECT_TRUE(execute.Strip[2].GapBefore);
  const CycleStripRow& operand = execute.Strip[3];
  EXPECT_EQ(operand.Tag, u"オペランド →");
  EXPECT_TRUE(operand.Lit);
  // The word before the step still holds 0; the lit row shows what goes in.
  EXPECT_EQ(operand.Text.substr(0, 21), u"0100:0000000000000111");
  EXPECT_FALSE(store.At(1).Strip[3].Lit);
  EXPECT_EQ(store.At(1).Strip[3].Text.substr(0, 21), u"0100:0000000000000000");
}

}  // namespace
}  // namespace pelmora
