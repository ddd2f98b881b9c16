// The picture of a phase: values carried from earlier phases, buses showing
// a value only while lit, a store's new value on its lit word, the strip's
// tags and gaps, and the boxes each phase of each operation lights.
#include "core/cycle/cycle_picture.h"

#include <gtest/gtest.h>

#include <ostream>

#include "core/assembler/assembler.h"

namespace pelmora {

// Box names in failure messages.
void PrintTo(CycleBoxId id, std::ostream* out) {
  constexpr const char* kNames[] = {"ProgramCounter", "OperationCode", "InstructionAddress",
                                    "Decoder",        "Alu",           "Accumulator",
                                    "AddressBus",     "DataBus"};
  *out << kNames[static_cast<std::size_t>(id)];
}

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

// The boxes each phase lights, for every operation: the word at 0, the
// operand at 5. The instruction register lights both of its boxes.
struct LitCase {
  const char* name;
  Cell word;
  Cell accumulator;
  std::vector<std::vector<CycleBoxId>> phases;  // the lit boxes, in CycleBoxId order
  std::vector<bool> operandLit;                 // the strip's word 5, per phase
};

const std::vector<CycleBoxId> kFetchLit = {ProgramCounter, OperationCode, InstructionAddress,
                                           AddressBus, DataBus};
const std::vector<CycleBoxId> kDecodeLit = {OperationCode, InstructionAddress, Decoder};
const std::vector<CycleBoxId> kUpdateLit = {ProgramCounter};

const LitCase kLitCases[] = {
    {"load lights no ALU",
     0x2000 + 5,
     7,
     {kFetchLit, kDecodeLit, {Accumulator, AddressBus, DataBus}, kUpdateLit},
     {false, false, true, false}},
    {"store",
     0x4000 + 5,
     7,
     {kFetchLit, kDecodeLit, {Accumulator, AddressBus, DataBus}, kUpdateLit},
     {false, false, true, false}},
    {"add lights the ALU",
     0x6000 + 5,
     7,
     {kFetchLit, kDecodeLit, {Alu, Accumulator, AddressBus, DataBus}, kUpdateLit},
     {false, false, true, false}},
    {"subtract lights the ALU",
     0x8000 + 5,
     7,
     {kFetchLit, kDecodeLit, {Alu, Accumulator, AddressBus, DataBus}, kUpdateLit},
     {false, false, true, false}},
    {"stop", 0xA000, 7, {kFetchLit, kDecodeLit, {ProgramCounter}}, {false, false, false}},
    {"jump",
     0xC000 + 5,
     7,
     {kFetchLit, kDecodeLit, {ProgramCounter, OperationCode, InstructionAddress}},
     {false, false, false}},
    {"jump minus taken",
     0xE000 + 5,
     -1,
     {kFetchLit, kDecodeLit, {ProgramCounter, OperationCode, InstructionAddress, Accumulator}},
     {false, false, false}},
    {"jump minus not taken",
     0xE000 + 5,
     1,
     {kFetchLit, kDecodeLit, {Accumulator}, kUpdateLit},
     {false, false, false, false}},
    {"no instruction", 5, 7, {kFetchLit, kDecodeLit, {}}, {false, false, false}},
};

std::vector<CycleBoxId> LitBoxes(const CyclePicture& picture) {
  std::vector<CycleBoxId> lit;
  for (std::size_t id = 0; id < kCycleBoxCount; ++id) {
    if (picture.Boxes[id].Lit) lit.push_back(static_cast<CycleBoxId>(id));
  }
  return lit;
}

TEST(CyclePicture, LightsTheBoxesOfEachPhaseOfEveryOperation) {
  for (const LitCase& c : kLitCases) {
    SCOPED_TRACE(c.name);
    MachineState machine;
    machine.Memory()[0] = c.word;
    machine.Memory()[5] = 9;
    machine.Accumulator() = c.accumulator;
    const LabelTable labels;
    const InstructionPhases phases = DescribeNextInstruction(machine, labels, u"0");
    ASSERT_EQ(phases.Phases.size(), c.phases.size());
    for (std::size_t i = 0; i < c.phases.size(); ++i) {
      SCOPED_TRACE(i);
      const CyclePicture picture = PictureOfPhase(phases, i, machine, labels);
      EXPECT_EQ(LitBoxes(picture), c.phases[i]);
      for (const CycleStripRow& row : picture.Strip) {
        // The word fetched is lit in the fetch only; the operand only as
        // the table says.
        const bool lit = row.Address == 0 ? i == 0 : row.Address == 5 && c.operandLit[i];
        EXPECT_EQ(row.Lit, lit) << row.Address;
      }
    }
  }
}

// A program counter field that reads as no address lights the program
// counter's box alone.
TEST(CyclePicture, AnUnreadableFieldLightsOnlyTheProgramCounter) {
  const MachineState machine;
  const LabelTable labels;
  const InstructionPhases phases = DescribeNextInstruction(machine, labels, u"1a");
  ASSERT_EQ(phases.Phases.size(), 1u);
  EXPECT_EQ(LitBoxes(PictureOfPhase(phases, 0, machine, labels)),
            std::vector<CycleBoxId>{ProgramCounter});
}

// Each phase is named with its number, as the guide names the phases.
TEST(CyclePicture, NamesEachPhaseWithItsNumber) {
  const StoreFixture store;
  std::vector<WideText> headings;
  for (std::size_t k = 0; k < store.phases.Phases.size(); ++k) {
    headings.push_back(store.At(k).Heading);
  }
  EXPECT_EQ(headings, (std::vector<WideText>{u"1/4 取り出し (フェッチ)", u"2/4 解読 (デコード)",
                                             u"3/4 実行", u"4/4 プログラムカウンタの更新"}));
  MachineState machine;
  const InstructionPhases invalid = DescribeNextInstruction(machine, LabelTable(), u"1x");
  EXPECT_EQ(PictureOfPhase(invalid, 0, machine, LabelTable()).Heading, u"1/1 取り出し (フェッチ)");
}

// The ALU shows its two inputs and its result from the execute phase of an
// add or a subtract on; in signed decimal over 32 bits.
TEST(CyclePicture, AluShowsItsInputs) {
  struct Case {
    Cell word;  // at 0, its operand at 100
    Cell accumulator;
    Cell operand;
    std::u16string_view alu;  // from the execute phase on
  };
  const Case cases[] = {
      {0x6000 + 100, 7, 9, u"7 + 9 = 16"},
      {0x6000 + 100, -8, 5, u"-8 + 5 = -3"},
      {0x8000 + 100, 0, -8, u"0 - (-8) = 8"},
      {0x6000 + 100, 2147483647, 1, u"2147483647 + 1 = -2147483648"},
  };
  for (const Case& c : cases) {
    MachineState machine;
    machine.Memory()[0] = c.word;
    machine.Memory()[100] = c.operand;
    machine.Accumulator() = c.accumulator;
    const InstructionPhases phases = DescribeNextInstruction(machine, LabelTable(), u"0");
    ASSERT_EQ(phases.Phases.size(), 4u);
    EXPECT_EQ(PictureOfPhase(phases, 1, machine, LabelTable()).Box(Alu).Value, u"");
    for (const std::size_t k : {2u, 3u}) {
      EXPECT_EQ(PictureOfPhase(phases, k, machine, LabelTable()).Box(Alu).Value, c.alu);
    }
  }
  // A load passes no value through the ALU.
  const StoreFixture store;
  EXPECT_EQ(store.At(2).Box(Alu).Value, u"");
}

// The strip reads a data line's word as a number and an instruction line's
// as its instruction; the fetched word is an instruction in any case.
TEST(CyclePicture, StripReadsEachWordAsItsLinesKind) {
  MachineState machine;
  const std::vector<WideText> lines = {u"    load A", u"    stop", u"A   -8"};
  const AssemblyResult assembly = AssembleProgram(lines, machine);
  ASSERT_EQ(assembly.Status, u"");
  const InstructionPhases phases = DescribeNextInstruction(machine, assembly.Labels, u"0");
  const auto texts = [&](const WordKinds& kinds) {
    std::vector<WideText> rows;
    for (const CycleStripRow& row :
         PictureOfPhase(phases, 0, machine, assembly.Labels, kinds).Strip) {
      rows.push_back(row.Text);
    }
    return rows;
  };
  EXPECT_EQ(
      texts(assembly.Kinds),
      (std::vector<WideText>{u"0000:0010000000000010  load 2 (A)", u"0001:1010000000000000  stop",
                             u"0002:1111111111111000  -8", u"0003:0000000000000000  data 0"}));
  // With no assembly known, each word is read as DecodeWord reads it.
  EXPECT_EQ(texts(WordKinds())[2], u"0002:1111111111111000  jump minus 8184");
}

}  // namespace
}  // namespace pelmora
