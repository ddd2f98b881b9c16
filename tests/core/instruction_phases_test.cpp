// The phases of the next instruction: what each lights and says, and that
// the step they predict is the step StepProgram takes.
#include "core/cycle/instruction_phases.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "core/assembler/assembler.h"
#include "core/assembler/sample_program.h"
#include "core/files/source_file.h"
#include "core/messages.h"
#include "core/text/number_text.h"
#include "support/instruction_cases.h"
#include "support/word_text.h"

namespace pelmora {
namespace {

using testing_support::Word;

using enum CyclePart;
using testing_support::kInstructionCases;

// ---------------------------------------------------------------------------
// Values as the parts show them.

TEST(FormatValueText, GivesTheWholeCellWhereTheSixteenBitsDoNot) {
  // The low 16 bits appear as bits and as a signed 16-bit number, and the whole cell follows only
  // when it differs from that number. 65528 has bits 0xFFF8, read as -8, so 65528 is added; 32767
  // and -32768 fit and show alone.
  const std::pair<Cell, std::u16string_view> cases[] = {
      {0, u"0000000000000000 (0)"},
      {8, u"0000000000001000 (8)"},
      {-8, u"1111111111111000 (-8)"},
      {-32768, u"1000000000000000 (-32768)"},
      {32767, u"0111111111111111 (32767)"},
      {65528, u"1111111111111000 (-8、32 ビットでは 65528)"},
      {32768, u"1000000000000000 (-32768、32 ビットでは 32768)"},
      {65536, u"0000000000000000 (0、32 ビットでは 65536)"},
      {-2147483647 - 1, u"0000000000000000 (0、32 ビットでは -2147483648)"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(FormatValueText(value), text) << value;
  }
}

// Here the cell is compared with its bits read unsigned. 0xA000 matches and shows alone, 0x1A000 =
// 106496 does not match, and -8 differs from the unsigned 65528 of its bits, so it is shown.
TEST(FormatInstructionText, GivesTheBitsAndAValueBeyondThem) {
  EXPECT_EQ(FormatInstructionText(0xA000), u"1010000000000000");
  EXPECT_EQ(FormatInstructionText(0x10000 + 0xA000), u"1010000000000000 (32 ビットでは 106496)");
  EXPECT_EQ(FormatInstructionText(-8), u"1111111111111000 (32 ビットでは -8)");
}

// ---------------------------------------------------------------------------
// The phase table: one instruction from a small fixture, with the label A on
// address 5, where the operand lives.

struct PhaseRow {
  PhaseKind kind;
  CycleParts lit;
  // The address the memory view marks in this phase, empty when no memory word takes part.
  std::optional<Cell> memoryWord;
  // Each part carrying a value in this phase, in the order the phase lists them.
  std::vector<std::pair<CyclePart, Cell>> values;
  std::u16string sentence;
};

struct PhaseCase {
  const char* name;
  // The program counter field as typed, read in binary: "100" is address 4, and the empty text
  // reads as 0.
  std::u16string programCounterText;
  Cell wordAddress;  // where `word` is put, when it lies in memory
  Cell word;
  Cell accumulator;
  Cell operand;  // Memory[5]
  std::vector<PhaseRow> phases;
};

// A fetch from a memory word: the address runs from the program counter over the address bus, and
// the word goes over the data bus into the instruction register, with all five parts lit.
PhaseRow FetchFromMemory(Cell address, Cell word, std::u16string sentence) {
  return {PhaseKind::Fetch,
          {ProgramCounter, AddressBus, MemoryWord, DataBus, InstructionRegister},
          address,
          {{ProgramCounter, address},
           {AddressBus, address},
           {MemoryWord, word},
           {DataBus, word},
           {InstructionRegister, word}},
          std::move(sentence)};
}

// Decode lights the instruction register and the decoder with the same word and marks no memory.
PhaseRow DecodeOf(Cell word, std::u16string sentence) {
  return {PhaseKind::Decode,
          {InstructionRegister, Decoder},
          {},
          {{InstructionRegister, word}, {Decoder, word}},
          std::move(sentence)};
}

// The last phase of load, store, add, subtract and an untaken jump minus, in which only the
// program counter is lit, at its next value.
PhaseRow UpdateTo(Cell next, std::u16string sentence) {
  return {
      PhaseKind::ProgramCounterUpdate, {ProgramCounter}, {}, {{ProgramCounter, next}}, sentence};
}

// load reads address 5, the label A, through the buses into the accumulator.
PhaseRow LoadFrom5(Cell operand, std::u16string sentence) {
  return {PhaseKind::Execute,
          {AddressBus, MemoryWord, DataBus, Accumulator},
          5,
          {{AddressBus, 5}, {MemoryWord, operand}, {DataBus, operand}, {Accumulator, operand}},
          std::move(sentence)};
}

// add and subtract carry the operand as load does, but route it through the ALU, which holds the
// result along with the accumulator.
PhaseRow ThroughAlu(Cell operand, Cell result, std::u16string sentence) {
  return {PhaseKind::Execute,
          {AddressBus, MemoryWord, DataBus, Alu, Accumulator},
          5,
          {{AddressBus, 5},
           {MemoryWord, operand},
           {DataBus, operand},
           {Alu, result},
           {Accumulator, result}},
          std::move(sentence)};
}

// A field that does not read as an address in 0..8193 gives only this phase and nothing to fetch.
const PhaseRow kInvalidRow = {PhaseKind::InvalidProgramCounter,
                              {ProgramCounter},
                              {},
                              {},
                              u"プログラムカウンターのデータが不正です"};

// Jump, a taken jump minus and stop have no update phase, because their execute phase sets or
// keeps the program counter. The sign for jump minus comes from the whole cell: 65528 prints as -8
// yet counts as not negative. 8192 is the accumulator, so that fetch lights it instead of a memory
// word. 8193 is the counter itself, whose value 0x2001 decodes as load 1 and advances to 8194,
// which as a field is refused.
const PhaseCase kPhaseCases[] = {
    {"loadFromAnEmptyField",
     u"",
     0,
     0x2005,
     7,
     -8,
     {FetchFromMemory(0, 0x2005,
                      u"プログラムカウンタの指す 0 番地の語 0010000000000101 "
                      u"を命令レジスタに取り込みます"),
      DecodeOf(0x2005, u"命令コード 001 とアドレス 5 を load 5 (A) と解読します"),
      LoadFrom5(-8, u"5 番地の語 1111111111111000 (-8) をアキュムレータに読み込みます"),
      UpdateTo(1, u"プログラムカウンタを 1 増やして 1 番地にします")}},
    {"store",
     u"0",
     0,
     0x4005,
     -8,
     9,
     {FetchFromMemory(0, 0x4005,
                      u"プログラムカウンタの指す 0 番地の語 0100000000000101 "
                      u"を命令レジスタに取り込みます"),
      DecodeOf(0x4005, u"命令コード 010 とアドレス 5 を store 5 (A) と解読します"),
      {PhaseKind::Execute,
       {Accumulator, DataBus, AddressBus, MemoryWord},
       5,
       {{Accumulator, -8}, {DataBus, -8}, {AddressBus, 5}, {MemoryWord, -8}},
       u"アキュムレータの値 1111111111111000 (-8) を 5 番地の語に書き込みます"},
      UpdateTo(1, u"プログラムカウンタを 1 増やして 1 番地にします")}},
    {"add",
     u"0",
     0,
     0x6005,
     7,
     9,
     {FetchFromMemory(0, 0x6005,
                      u"プログラムカウンタの指す 0 番地の語 0110000000000101 "
                      u"を命令レジスタに取り込みます"),
      DecodeOf(0x6005, u"命令コード 011 とアドレス 5 を add 5 (A) と解読します"),
      ThroughAlu(9, 16,
                 u"アキュムレータの値 0000000000000111 (7) と 5 番地の語 0000000000001001 (9) "
                 u"を ALU で足し、結果 0000000000010000 (16) をアキュムレータに入れます"),
      UpdateTo(1, u"プログラムカウンタを 1 増やして 1 番地にします")}},
    {"subtract",
     u"0",
     0,
     0x8005,
     7,
     9,
     {FetchFromMemory(0, 0x8005,
                      u"プログラムカウンタの指す 0 番地の語 1000000000000101 "
                      u"を命令レジスタに取り込みます"),
      DecodeOf(0x8005, u"命令コード 100 とアドレス 5 を subtract 5 (A) と解読します"),
      ThroughAlu(9, -2,
                 u"アキュムレータの値 0000000000000111 (7) から 5 番地の語 0000000000001001 (9) "
                 u"を ALU で引き、結果 1111111111111110 (-2) をアキュムレータに入れます"),
      UpdateTo(1, u"プログラムカウンタを 1 増やして 1 番地にします")}},
    {"jump",
     u"0",
     0,
     0xC005,
     7,
     9,
     {FetchFromMemory(0, 0xC005,
                      u"プログラムカウンタの指す 0 番地の語 1100000000000101 "
                      u"を命令レジスタに取り込みます"),
      DecodeOf(0xC005, u"命令コード 110 とアドレス 5 を jump 5 (A) と解読します"),
      {PhaseKind::Execute,
       {InstructionRegister, ProgramCounter},
       {},
       {{InstructionRegister, 0xC005}, {ProgramCounter, 5}},
       u"アドレス 5 をプログラムカウンタに入れます"}}},
    {"jumpMinusTaken",
     u"0",
     0,
     0xE005,
     -8,
     9,
     {FetchFromMemory(0, 0xE005,
                      u"プログラムカウンタの指す 0 番地の語 1110000000000101 "
                      u"を命令レジスタに取り込みます"),
      DecodeOf(0xE005, u"命令コード 111 とアドレス 5 を jump minus 5 (A) と解読します"),
      {PhaseKind::Execute,
       {Accumulator, InstructionRegister, ProgramCounter},
       {},
       {{Accumulator, -8}, {InstructionRegister, 0xE005}, {ProgramCounter, 5}},
       u"アキュムレータの値 1111111111111000 (-8) は負なので、"
       u"アドレス 5 をプログラムカウンタに入れます"}}},
    {"jumpMinusNotTakenOn65528",
     u"0",
     0,
     0xE005,
     65528,
     9,
     {FetchFromMemory(0, 0xE005,
                      u"プログラムカウンタの指す 0 番地の語 1110000000000101 "
                      u"を命令レジスタに取り込みます"),
      DecodeOf(0xE005, u"命令コード 111 とアドレス 5 を jump minus 5 (A) と解読します"),
      {PhaseKind::Execute,
       {Accumulator},
       {},
       {{Accumulator, 65528}},
       u"アキュムレータの値 1111111111111000 (-8、32 ビットでは 65528) は負でないので、"
       u"次の語に進みます"},
      UpdateTo(1, u"プログラムカウンタを 1 増やして 1 番地にします")}},
    {"stopStaysOnItsWord",
     u"100",
     4,
     0xA000,
     7,
     9,
     {FetchFromMemory(4, 0xA000,
                      u"プログラムカウンタの指す 4 番地の語 1010000000000000 "
                      u"を命令レジスタに取り込みます"),
      DecodeOf(0xA000, u"命令コード 101 を stop と解読します"),
      {PhaseKind::Execute,
       {ProgramCounter},
       {},
       {{ProgramCounter, 4}},
       u"何も変えません。プログラムカウンタは stop の語の 4 番地のままです"}}},
    {"code0",
     u"0",
     0,
     5,
     7,
     9,
     {FetchFromMemory(0, 5,
                      u"プログラムカウンタの指す 0 番地の語 0000000000000101 "
                      u"を命令レジスタに取り込みます"),
      DecodeOf(5, u"命令コード 000 は命令ではありません"),
      {PhaseKind::Execute, {}, {}, {}, u"命令がありません"}}},
    {"advanceFrom8191",
     Word(8191),
     8191,
     0x2005,
     7,
     -8,
     {FetchFromMemory(8191, 0x2005,
                      u"プログラムカウンタの指す 8191 番地の語 0010000000000101 "
                      u"を命令レジスタに取り込みます"),
      DecodeOf(0x2005, u"命令コード 001 とアドレス 5 を load 5 (A) と解読します"),
      LoadFrom5(-8, u"5 番地の語 1111111111111000 (-8) をアキュムレータに読み込みます"),
      UpdateTo(8192, u"プログラムカウンタを 1 増やして 8192 番地にします")}},
    {"fetchFromTheAccumulator",
     Word(8192),
     8192,
     0x2005,
     0x2005,
     -8,
     {{PhaseKind::Fetch,
       {ProgramCounter, AddressBus, Accumulator, DataBus, InstructionRegister},
       {},
       {{ProgramCounter, 8192},
        {AddressBus, 8192},
        {Accumulator, 0x2005},
        {DataBus, 0x2005},
        {InstructionRegister, 0x2005}},
       u"プログラムカウンタの指す 8192 番地はアキュムレータです。その値 "
       u"0010000000000101 を命令レジスタに取り込みます"},
      DecodeOf(0x2005, u"命令コード 001 とアドレス 5 を load 5 (A) と解読します"),
      LoadFrom5(-8, u"5 番地の語 1111111111111000 (-8) をアキュムレータに読み込みます"),
      UpdateTo(8193, u"プログラムカウンタを 1 増やして 8193 番地にします")}},
    {"fetchFromTheProgramCounter",
     Word(8193),
     8193,
     0,
     7,
     9,
     {{PhaseKind::Fetch,
       {ProgramCounter, AddressBus, DataBus, InstructionRegister},
       {},
       {{ProgramCounter, 8193}, {AddressBus, 8193}, {DataBus, 8193}, {InstructionRegister, 8193}},
       u"プログラムカウンタの指す 8193 番地はプログラムカウンタ自身です。その値 "
       u"0010000000000001 を命令レジスタに取り込みます"},
      DecodeOf(8193, u"命令コード 001 とアドレス 1 を load 1 と解読します"),
      {PhaseKind::Execute,
       {AddressBus, MemoryWord, DataBus, Accumulator},
       1,
       {{AddressBus, 1}, {MemoryWord, 0}, {DataBus, 0}, {Accumulator, 0}},
       u"1 番地の語 0000000000000000 (0) をアキュムレータに読み込みます"},
      UpdateTo(8194, u"プログラムカウンタを 1 増やして 8194 番地にします")}},
    {"fieldAfter8193", Word(8194), 0, 0x2005, 7, 9, {kInvalidRow}},
    {"fieldWithALetter", u"1a", 0, 0x2005, 7, 9, {kInvalidRow}},
    {"fieldWithABlank", u" 1", 0, 0x2005, 7, 9, {kInvalidRow}},
    {"fieldWithAMinus", u"-1", 0, 0x2005, 7, 9, {kInvalidRow}},
};

// Only address 5 has a label, so decoded text adds (A) there and load 1 stays bare.
const LabelTable kLabels = {{"A", 5}};

// Writes the word first, then the operand at 5, then the accumulator, so the later writes win over
// a word placed at 5 or at 8192.
MachineState FixtureOf(const PhaseCase& c) {
  MachineState machine;
  // Addresses past memory are skipped. The 8192 case supplies its word as the accumulator instead,
  // and the 8193 case fetches the counter's own value.
  if (c.wordAddress < static_cast<Cell>(kMemorySize)) machine.Memory()[c.wordAddress] = c.word;
  machine.Memory()[5] = c.operand;
  machine.Accumulator() = c.accumulator;
  return machine;
}

// Flattens a phase's values for comparison and checks that each value's text fits its kind and
// that its part is lit.
std::vector<std::pair<CyclePart, Cell>> ValuesOf(const InstructionPhase& phase) {
  std::vector<std::pair<CyclePart, Cell>> values;
  for (const PartValue& value : phase.Values) {
    values.emplace_back(value.Part, value.Value);
    // A word read as an instruction shows its bits, any other value its number too.
    EXPECT_EQ(value.Text, value.Decoded.empty() ? FormatValueText(value.Value)
                                                : FormatInstructionText(value.Value));
    EXPECT_TRUE(phase.Lit.Contains(value.Part));
  }
  return values;
}

// Every phase of each case is compared field by field, so any change in a sentence, a lit part or
// a value fails here.
TEST(InstructionPhases, LightAndSayEachOperationsPhases) {
  for (const PhaseCase& c : kPhaseCases) {
    SCOPED_TRACE(c.name);
    const MachineState machine = FixtureOf(c);
    const InstructionPhases described =
        DescribeNextInstruction(machine, kLabels, c.programCounterText);
    ASSERT_EQ(described.Phases.size(), c.phases.size());
    for (std::size_t i = 0; i < c.phases.size(); ++i) {
      SCOPED_TRACE(i);
      const InstructionPhase& phase = described.Phases[i];
      const PhaseRow& row = c.phases[i];
      EXPECT_EQ(phase.Kind, row.kind);
      EXPECT_EQ(phase.Lit, row.lit);
      EXPECT_EQ(phase.MemoryWord, row.memoryWord);
      EXPECT_EQ(ValuesOf(phase), row.values);
      EXPECT_EQ(phase.Sentence, row.sentence);
    }
  }
}

// The instruction register and the decoder show the word decoded with the
// labels; the buses and the accumulator carry plain values.
TEST(InstructionPhases, WordsAreDecodedWithTheLabels) {
  MachineState machine;
  machine.Memory()[2] = 0xE005;
  const LabelTable labels = {{"M", 5}};
  // Field "10" is address 2, where 0xE005 sits, and with M on 5 the decoded text names that label.
  const InstructionPhases described = DescribeNextInstruction(machine, labels, u"10");
  for (const InstructionPhase& phase : {described.Phases[0], described.Phases[1]}) {
    for (const PartValue& value : phase.Values) {
      // In fetch and decode, the word travels through these four parts. The program counter and
      // the address bus carry addresses and stay undecoded.
      const bool isWord = value.Part == InstructionRegister || value.Part == Decoder ||
                          value.Part == DataBus || value.Part == MemoryWord;
      EXPECT_EQ(value.Decoded, isWord ? u"jump minus 5 (M)" : u"") << static_cast<int>(value.Part);
    }
  }
}

// The word the next instruction reads or writes, for the views to mark.
TEST(InstructionPhases, NameTheOperandWordOfLoadStoreAddAndSubtractOnly) {
  // Only the opcodes 001 to 100 name an operand word; stop, jump, jump minus and code 000 name
  // none. Field "11" is address 3.
  const std::pair<Cell, std::optional<Cell>> cases[] = {
      {0x2000 + 77, 77}, {0x4000 + 78, 78}, {0x6000 + 79, 79}, {0x8000 + 80, 80},
      {0xA000 + 81, {}}, {0xC000 + 82, {}}, {0xE000 + 83, {}}, {84, {}},
  };
  for (const auto& [word, operand] : cases) {
    MachineState machine;
    machine.Memory()[3] = word;
    const InstructionPhases described = DescribeNextInstruction(machine, {}, u"11");
    EXPECT_EQ(described.FetchAddress, 3);
    EXPECT_EQ(described.OperandWord, operand) << word;
  }
  // A field that is no address gives neither a fetch address nor an operand.
  const InstructionPhases refused = DescribeNextInstruction(MachineState{}, {}, u"x");
  EXPECT_EQ(refused.FetchAddress, std::nullopt);
  EXPECT_EQ(refused.OperandWord, std::nullopt);
}

// ---------------------------------------------------------------------------
// The step the phases predict is the step StepProgram takes.

void ExpectStepAsPredicted(const MachineState& before, std::u16string_view text) {
  // Applies the predicted accumulator, program counter and stored word to one copy and runs
  // StepProgram on another from the same field. The outcome, change flags, stored set, status and
  // every cell must then agree.
  const InstructionPhases described = DescribeNextInstruction(before, {}, text);
  const PredictedStep& predicted = described.Step;
  MachineState expected = before;
  expected.Accumulator() = predicted.Accumulator;
  expected.ProgramCounter() = predicted.ProgramCounter;
  if (predicted.StoredAddress) expected.Memory()[*predicted.StoredAddress] = predicted.StoredValue;

  MachineState stepped = before;
  const RunReport report = StepProgram(stepped, text);
  EXPECT_EQ(report.Outcome, predicted.Outcome);
  EXPECT_EQ(report.AccumulatorChanged, predicted.AccumulatorChanged);
  EXPECT_EQ(report.ProgramCounterChanged, predicted.ProgramCounterChanged);
  AddressSet stored;
  if (predicted.StoredAddress) stored.Add(*predicted.StoredAddress);
  EXPECT_EQ(report.Stored, stored);
  EXPECT_EQ(report.Status, predicted.Status);
  EXPECT_EQ(stepped.Accumulator(), expected.Accumulator());
  EXPECT_EQ(stepped.ProgramCounter(), expected.ProgramCounter());
  EXPECT_TRUE(stepped.Cells == expected.Cells);
}

// Every row of the operation table, with its word at its own address and
// at 8191, and as the accumulator fetched from 8192; and the fetch from
// 8193, which always meets its own value.
TEST(InstructionPhasesDifferential, EveryOperationOverTheLastCells) {
  // At 8191 an advance leaves memory for 8192. At 8192 the word replaces the case's accumulator.
  // At 8193 nothing is written, and the counter fetches its own value.
  for (const auto& c : kInstructionCases) {
    SCOPED_TRACE(c.name);
    for (const Cell at : {c.programCounter, Cell{8191}, Cell{8192}, Cell{8193}}) {
      SCOPED_TRACE(at);
      MachineState machine;
      machine.Memory()[5] = c.operand;
      machine.Accumulator() = c.accumulator;
      if (at < static_cast<Cell>(kMemorySize)) machine.Memory()[at] = c.word;
      if (at == static_cast<Cell>(kAccumulatorIndex)) machine.Accumulator() = c.word;
      ExpectStepAsPredicted(machine, Word(at));
    }
  }
}

// Field texts as a user may type them: some do not read as an address, and
// "2" reads as 2, each digit taken at its position's weight.
TEST(InstructionPhasesDifferential, FieldTextsAsTyped) {
  // The stored counter is 77 while the texts name other addresses or none. "10000000000010" is
  // 2^13 + 2 = 8194, one past 8193.
  MachineState machine;
  machine.Memory()[0] = 0x2005;
  machine.ProgramCounter() = 77;
  for (const std::u16string_view text : {u"1a", u" ", u"-1", u"10000000000010", u"2"}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    ExpectStepAsPredicted(machine, text);
  }
}

// Random images, seeded: mostly instruction words aimed at a few addresses,
// some whole random cells, and program counter texts in and beyond range.
TEST(InstructionPhasesDifferential, RandomImages) {
  // A fixed seed makes every run draw the same trials.
  std::mt19937 random(20231);
  std::uniform_int_distribution<std::uint32_t> any;
  std::uniform_int_distribution<int> small(0, 15);
  std::uniform_int_distribution<int> pcDigit(0, 8195);
  for (int trial = 0; trial < 3000; ++trial) {
    MachineState machine;
    // About one cell in four is a random 32-bit value. The rest keep only the top three bits, the
    // opcode, plus an address in 0..15, so operands hit the few low cells.
    for (Cell& cell : machine.Cells) {
      cell = small(random) < 4 ? static_cast<Cell>(any(random))
                               : static_cast<Cell>(any(random) & 0xE000) + small(random);
    }
    // Every 50th trial starts at 8191. Otherwise three trials in four start at 0..15, and the rest
    // anywhere up to 8195, past the last address.
    const Cell pc = trial % 50 == 0 ? 8191 : small(random) < 12 ? small(random) : pcDigit(random);
    // Every 97th trial uses a text that reads as no address.
    const WideText text = trial % 97 == 0 ? WideText(u"1x") : Word(pc);
    SCOPED_TRACE(trial);
    ExpectStepAsPredicted(machine, text);
    // Stops at the first failing trial so that one fault does not repeat across thousands of
    // traces.
    if (testing::Test::HasFailure()) break;
  }
}

// ---------------------------------------------------------------------------
// Walking the phases: the machine changes when the last phase ends, and
// then exactly as one step does.

TEST(InstructionCycle, ChangesTheMachineOnlyWhenTheLastPhaseEnds) {
  // Advance returns nothing until the last phase ends, and until then the cells must equal the
  // fixture. At the end the cells and the report must equal one StepProgram from the same start.
  for (const PhaseCase& c : kPhaseCases) {
    SCOPED_TRACE(c.name);
    const MachineState before = FixtureOf(c);
    MachineState machine = before;
    InstructionCycle cycle(machine, kLabels, c.programCounterText);
    std::optional<RunReport> report;
    std::size_t moves = 0;
    while (!report) {
      EXPECT_EQ(cycle.Index(), moves);
      EXPECT_EQ(cycle.Current().Sentence, c.phases[moves].sentence);
      EXPECT_EQ(cycle.AtLastPhase(), moves + 1 == c.phases.size());
      report = cycle.Advance(machine, c.programCounterText);
      if (!report) {
        EXPECT_TRUE(machine.Cells == before.Cells);
      }
      ++moves;
    }
    EXPECT_EQ(moves, c.phases.size());
    MachineState stepped = before;
    const RunReport step = StepProgram(stepped, c.programCounterText);
    EXPECT_TRUE(machine.Cells == stepped.Cells);
    EXPECT_EQ(report->Outcome, step.Outcome);
    EXPECT_EQ(report->Status, step.Status);
    EXPECT_EQ(report->Stored, step.Stored);
  }
}

// Played within a slow run's tick, the phases share the time and stop at the
// last one, which only the step ends.
TEST(InstructionCycle, PlaysItsPhasesWithinATime) {
  struct Case {
    const char* name;
    std::u16string programCounterText;
    std::optional<int> interval;  // for 250 ms
    std::size_t played;           // the phases shown one after another
  };
  // The intervals match 250 ms shared among the phases and cut to whole milliseconds: 250 / 4 = 62
  // for load, and 250 / 3 = 83 for code 0 at "1100", address 12. The single phase of a refused
  // field gives no interval.
  const Case cases[] = {
      {"load, four phases", u"0", 62, 3},
      {"code 0, three phases", u"1100", 83, 2},
      {"no address, one phase", u"1x", std::nullopt, 0},
  };
  MachineState machine;
  AssembleProgram(SplitSourceLines(kSampleProgram), machine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstructionCycle cycle(machine, LabelTable(), c.programCounterText);
    EXPECT_EQ(cycle.PlayInterval(250), c.interval);
    std::size_t played = 0;
    // PlayNext returns false on reaching the last phase, so played is one less than the phases, 3
    // of 4 and 2 of 3. The last phase is left for the step to end.
    if (c.interval) {
      do ++played;
      while (cycle.PlayNext());
    }
    EXPECT_EQ(played, c.played);
    EXPECT_TRUE(cycle.AtLastPhase());
    EXPECT_FALSE(cycle.PlayInterval(250));  // nothing left to play
    EXPECT_FALSE(cycle.NextPhase());
  }
}

// The sample program walked phase by phase, with the field written back as
// a step writes it, ends where start ends, and says what its first load does.
TEST(InstructionCycle, WalksTheSampleProgramToItsStop) {
  // Running a copy from 0 gives the end state the walk must reach.
  MachineState machine;
  const AssemblyResult assembly = AssembleProgram(SplitSourceLines(kSampleProgram), machine);
  ASSERT_EQ(assembly.Status, u"");
  MachineState started = machine;
  RunProgram(started, Word(0));

  WideText field = Word(0);
  std::vector<WideText> decoded;
  // 20 is only a bound: the loop breaks when an instruction no longer steps, at stop.
  for (int instruction = 0; instruction < 20; ++instruction) {
    InstructionCycle cycle(machine, assembly.Labels, field);
    if (instruction == 0) {
      EXPECT_EQ(cycle.Phases().Phases[2].Sentence,
                u"8 番地の語 1111111111111000 (-8) をアキュムレータに読み込みます");
    }
    decoded.push_back(cycle.Phases().Phases[1].ValueOf(Decoder)->Decoded);
    std::optional<RunReport> report;
    while (!report) report = cycle.Advance(machine, field);
    if (report->Outcome != RunOutcome::Stepped) break;
    // The field is rewritten only when the program counter moved, as a step writes it back.
    if (report->ProgramCounterChanged) field = Word(machine.ProgramCounter());
  }
  const std::vector<WideText> expected = {
      u"load 8 (A)",     u"add 9 (B)",  u"jump minus 5 (M)", u"load 11 (Zero)",
      u"subtract 8 (A)", u"jump 3 (N)", u"store 10 (C)",     u"stop"};
  // The decoded instructions in the order they ran, eight in all, the last being stop.
  EXPECT_EQ(decoded, expected);
  EXPECT_TRUE(machine.Cells == started.Cells);
}

}  // namespace
}  // namespace pelmora
