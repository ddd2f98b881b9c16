/*
 * Tests AssembleProgram, which writes source lines into the 8192-word memory of a MachineState. It
 * first resets the machine, which zeroes every cell, including the two register cells after
 * memory. It then writes words in address order, reporting each to an optional AssemblyListener.
 * The status text is empty on success; otherwise it names the first error and its zero-based line,
 * and the result carries the cut line text and any missing label. Each word's kind, CollectLabels
 * and SplitProgramLines are checked as well.
 */
#include "core/assembler/assembler.h"

#include <gtest/gtest.h>

#include "core/assembler/sample_program.h"
#include "core/files/source_file.h"

namespace pelmora {
namespace {

// A reset is recorded as -1 and each write as its address, so the test sees the order of events.
class RecordingListener : public AssemblyListener {
 public:
  void MachineWasReset() override { events.push_back(-1); }
  void WordWritten(Cell address) override { events.push_back(address); }
  std::vector<Cell> events;
};

std::vector<NarrowText> Narrow(const std::vector<WideText>& lines) {
  std::vector<NarrowText> narrow;
  for (const WideText& line : lines) narrow.push_back(ToNarrow(line));
  return narrow;
}

TEST(Assembler, AssemblesTheSampleProgram) {
  MachineState machine;
  // Filling every cell with 7 shows that assembly clears all of them, not only the ones it writes.
  machine.Cells.fill(7);
  RecordingListener listener;
  EXPECT_EQ(AssembleProgram(SplitSourceLines(kSampleProgram), machine, &listener).Status, u"");

  // An instruction word is an opcode in the high bits plus its operand address. 40960 (0xA000) is
  // stop, and -8, 5, 3 and 0 are data.
  const Cell image[] = {0x2000 + 8, 0x6000 + 9, 0xE000 + 5, 0x4000 + 10, 40960, 0x2000 + 11,
                        0x8000 + 8, 0xC000 + 3, -8,         5,           3,     0};
  for (Cell address = 0; address < 8192; ++address) {
    const Cell expected = address < 12 ? image[address] : 0;
    ASSERT_EQ(machine.Memory()[address], expected) << address;
  }
  EXPECT_EQ(machine.Accumulator(), 0);
  EXPECT_EQ(machine.ProgramCounter(), 0);
  // The reset comes before every write, and then each of the twelve addresses is written once, in
  // order.
  const std::vector<Cell> events = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(listener.events, events);

  // CollectLabels takes narrowed lines and maps each label to the address of its line.
  const LabelTable expected = {{"N", 3}, {"M", 5}, {"A", 8}, {"B", 9}, {"C", 10}, {"Zero", 11}};
  EXPECT_EQ(CollectLabels(Narrow(SplitSourceLines(kSampleProgram))), expected);
}

struct ProgramCase {
  const char* name;
  std::vector<WideText> lines;
  WideText status;
  std::vector<Cell> image;  // memory from address 0; the rest must be 0
};

// In lastDefinitionWins, both loads of X point at address 2, the later definition. A number as an
// operand is taken as a missing label, and labels are case sensitive. A line of blanks is an
// invalid operand. In badData the first three lines are written before the error stops assembly.
// "ネoad" is no mnemonic, so the line is the data word 5.
const ProgramCase kProgramCases[] = {
    {"empty", {}, u"", {}},
    {"forwardReference", {u"  jump E", u"  stop", u"E stop"}, u"", {0xC000 + 2, 40960, 40960}},
    {"lastDefinitionWins",
     {u"  load X", u"X 1", u"X 2", u"  load X"},
     u"",
     {0x2000 + 2, 1, 2, 0x2000 + 2}},
    {"stopWithLabelAndOperand", {u"S stop whatever", u"  jump S"}, u"", {40960, 0xC000}},
    {"numberIsNoOperand", {u"  load 5"}, u"5はありません : 0", {}},
    {"missingOperand", {u"  stop", u"  load"}, u"はありません : 1", {40960}},
    {"caseMatters", {u"a 1", u"  load A"}, u"Aはありません : 1", {1}},
    {"blankLine", {u"  stop", u"   ", u"  stop"}, u"オペランドが不正です : 1", {40960}},
    {"badData", {u"A 1", u"B 2", u"C 3", u"D 1.5", u"E 5"}, u"オペランドが不正です : 3", {1, 2, 3}},
    {"errorOnLineThree",
     {u"  load A", u"  add A", u"  stop", u"  jump Nowhere", u"A 1"},
     u"Nowhereはありません : 3",
     {0x2000 + 4, 0x6000 + 4, 40960}},
    {"doubleByteLabels", {u"合計 load 値", u"  stop", u"値 -1"}, u"", {0x2000 + 2, 40960, -1}},
    {"doubleByteMissingLabel", {u"  load 値"}, u"値はありません : 0", {}},
    {"noMnemonicInsideDoubleByte", {u"ネoad 5"}, u"", {5}},
};

TEST(Assembler, WritesTheImageOrReportsTheFirstError) {
  for (const ProgramCase& c : kProgramCases) {
    SCOPED_TRACE(c.name);
    MachineState machine;
    machine.Cells.fill(7);
    EXPECT_EQ(AssembleProgram(c.lines, machine).Status, c.status);
    // 8194 covers memory and the two register cells, all of which must match the image or be 0.
    for (Cell address = 0; address < 8194; ++address) {
      const Cell expected = address < static_cast<Cell>(c.image.size()) ? c.image[address] : 0;
      ASSERT_EQ(machine.Cells[address], expected) << address;
    }
  }
}

// 8192 lines fill memory exactly, so the closing "jump L" lands at 8191 as 0xC000 + 8191.
TEST(Assembler, AcceptsExactly8192LinesAndRejectsMore) {
  std::vector<WideText> lines(8192, u"  stop");
  lines.back() = u"L  jump L";
  MachineState machine;
  EXPECT_EQ(AssembleProgram(lines, machine).Status, u"");
  EXPECT_EQ(machine.Memory()[8191], 0xC000 + 8191);

  lines.push_back(u"  stop");
  RecordingListener listener;
  // A program of 8193 lines is refused whole: the reset still happens, but no word is written.
  EXPECT_EQ(AssembleProgram(lines, machine, &listener).Status, u"プログラムは8192行までです");
  for (Cell cell : machine.Cells) ASSERT_EQ(cell, 0);
  EXPECT_EQ(listener.events, std::vector<Cell>{-1});
}

// Each word's kind is its line's: data or instruction, and unknown where no
// line of the assembly wrote it.
TEST(Assembler, GivesEachWordTheKindOfItsLine) {
  struct Case {
    const char* name;
    std::vector<WideText> lines;
    std::vector<WordKind> kinds;  // of addresses 0, 1, 2, 3
  };
  using enum WordKind;
  const Case cases[] = {
      {"assembled", {u"  load A", u"  stop", u"A -8"}, {Instruction, Instruction, Data, Unknown}},
      {"data only", {u"A 5"}, {Data, Unknown, Unknown, Unknown}},
      // Pass 2 wrote only the lines before the refused one.
      {"refused line 1",
       {u"  load A", u"  add C", u"A 5"},
       {Instruction, Unknown, Unknown, Unknown}},
      {"nothing assembled", {}, {Unknown, Unknown, Unknown, Unknown}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineState machine;
    const WordKinds kinds = AssembleProgram(c.lines, machine).Kinds;
    // Of(-1) lies outside memory and gives Unknown.
    for (Cell address = 0; address < 4; ++address) EXPECT_EQ(kinds.Of(address), c.kinds[address]);
    EXPECT_EQ(kinds.Of(-1), Unknown);
  }
  std::vector<WideText> tooLong(8193, u"  stop");
  MachineState machine;
  // A refused long program records no kinds, so even address 0 stays Unknown.
  EXPECT_EQ(AssembleProgram(tooLong, machine).Kinds.Of(0), WordKind::Unknown);
}

// A program text of `count` lines, each "  stop" but the last "L  jump L".
WideText StopLines(std::size_t count) {
  WideText text;
  for (std::size_t i = 1; i < count; ++i) text += u"  stop\r\n";
  // Lines end in CRLF, as in a program file.
  return text + u"L  jump L\r\n";
}

TEST(Assembler, SplitsNoMoreLinesThanItNeedsToRefuseALongProgram) {
  struct Case {
    std::size_t lines;
    std::size_t split;
    WideText status;
  };
  const Case cases[] = {
      {1, 1, u""},
      {8192, 8192, u""},
      {8193, 8193, u"プログラムは8192行までです"},
      {100000, 8193, u"プログラムは8192行までです"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // Splitting stops at 8193 lines, one more than memory holds, which is enough for the assembler
    // to refuse the program. A text of 100000 lines therefore gives 8193.
    const std::vector<WideText> lines = SplitProgramLines(StopLines(c.lines));
    EXPECT_EQ(lines.size(), c.split);
    MachineState machine;
    EXPECT_EQ(AssembleProgram(lines, machine).Status, c.status);
  }
}

// Messages and reports name a label or a line by at most 200 characters.
TEST(Assembler, ErrorTextsAreCutToTwoHundredCharacters) {
  const WideText x200(200, u'X');
  const WideText x300(300, u'X');
  struct Case {
    const char* name;
    WideText line;
    WideText status;
    WideText lineText;
    std::optional<WideText> missingLabel;
  };
  // A label of up to 200 characters is shown whole; a longer one is cut to 200 with "…" added. The
  // line text is cut to 200 characters plus "…", for example 7 for "  load " and 193 for the
  // label. The limit counts characters, so 値 counts the same as X. Only label errors set
  // MissingLabel.
  const Case cases[] = {
      {"shortLabel", u"  load " + x200, x200 + u"はありません : 0",
       u"  load " + WideText(193, u'X') + u"…", x200},
      {"longLabel", u"  load " + x300, x200 + u"…はありません : 0",
       u"  load " + WideText(193, u'X') + u"…", x200 + u"…"},
      {"doubleByteLabel", u"  load " + WideText(250, u'値'),
       WideText(200, u'値') + u"…はありません : 0", u"  load " + WideText(193, u'値') + u"…",
       WideText(200, u'値') + u"…"},
      {"longDataLine", u"A " + x300, u"オペランドが不正です : 0",
       u"A " + WideText(198, u'X') + u"…", std::nullopt},
      {"shortDataLine", u"A 1.5", u"オペランドが不正です : 0", u"A 1.5", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineState machine;
    const AssemblyResult result = AssembleProgram({c.line}, machine);
    EXPECT_EQ(result.Status, c.status);
    ASSERT_TRUE(result.Error.has_value());
    EXPECT_EQ(result.Error->LineText, c.lineText);
    EXPECT_EQ(result.Error->MissingLabel, c.missingLabel);
  }
}

}  // namespace
}  // namespace pelmora
