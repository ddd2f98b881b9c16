// The marks beside the memory view and their descriptions, and the
// tooltips' texts.
#include "core/session/view_aids.h"

#include <gtest/gtest.h>

#include "core/assembler/sample_program.h"
#include "core/cycle/cycle_strip.h"
#include "core/files/source_file.h"
#include "core/session/program_marks.h"

namespace pelmora {
namespace {

// Assembles kSampleProgram, split into source lines, into a fresh MachineState and returns that
// machine; the assembly's result is not kept.
MachineState SampleMachine() {
  MachineState machine;
  AssembleProgram(SplitSourceLines(kSampleProgram), machine);
  return machine;
}

TEST(MarkWords, TheOperandIsTheWordTheNextInstructionReadsOrWrites) {
  MachineState machine = SampleMachine();
  // 10000000000000 in binary is 8192, one past the last cell. A fetch there reads the accumulator,
  // so that case marks word 11 as the operand and marks no next-instruction row.
  machine.Accumulator() = BaseValue(Operation::Add) + 11;  // a word to fetch at 8192
  struct Case {
    const char16_t* programCounter;
    std::optional<Cell> next;
    std::optional<Cell> operand;
  };
  // The counter is given as its field's binary text, so "11" is address 3, "110" is 6 and "1100"
  // is 12. Instructions that read or write no word give no operand.
  const Case cases[] = {
      {u"0", 0, 8},                           // load A
      {u"1", 1, 9},                           // add B
      {u"11", 3, 10},                         // store C
      {u"110", 6, 8},                         // subtract A
      {u"10", 2, std::nullopt},               // jump minus: reads no word
      {u"100", 4, std::nullopt},              // stop
      {u"111", 7, std::nullopt},              // jump
      {u"1100", 12, std::nullopt},            // code 0
      {u"10000000000000", std::nullopt, 11},  // the accumulator's cell, fetched as add
      {u"x", std::nullopt, std::nullopt},     // not an address
  };
  // The same stored set is passed in every case and expected back unchanged, whatever the counter
  // text reads as.
  AddressSet stored;
  stored.Add(10);
  for (const Case& c : cases) {
    // The counter text is ASCII, so it is copied char16_t by char for the trace to print.
    SCOPED_TRACE(std::string(
        c.programCounter, c.programCounter + std::char_traits<char16_t>::length(c.programCounter)));
    const WordMarks marks = MarkWords(machine, c.programCounter, stored);
    EXPECT_EQ(marks.NextInstruction, c.next);
    EXPECT_EQ(marks.Operand, c.operand);
    EXPECT_EQ(marks.Stored, stored);
  }
}

TEST(MemoryMarksDescription, NamesTheMarksOnView) {
  WordMarks marks;
  marks.NextInstruction = 3;
  marks.Operand = 10;
  marks.Stored.Add(10);
  marks.Stored.Add(12);
  marks.Stored.Add(40);
  // The view starts at 0 and shows 16 addresses, so 40 is left out. Address 10 is both operand and
  // stored, so it appears under both headings, and stored addresses are joined with と.
  EXPECT_EQ(MemoryMarksDescription(marks, 0, 16),
            u"次の命令: アドレス 0003、命令が読み書きする語: アドレス 0010、"
            u"書き込まれた語: アドレス 0010 と 0012");
  // Scrolled so that only the stored word at 40 is on view.
  EXPECT_EQ(MemoryMarksDescription(marks, 30, 16), u"書き込まれた語: アドレス 0040");
  EXPECT_EQ(MemoryMarksDescription(WordMarks(), 0, 16), u"");
}

// Lines go by the gutter's numbers, from 0, as the memory rows' addresses do.
TEST(SourceMarksDescription, NamesEachMarkedLineByItsGutterNumber) {
  // The parts come in the order next instruction, operand, error, joined with 、. Each line number
  // is padded to four digits, 0 becomes 0000, a wider number such as 12345 is printed whole, and
  // with no parts the text is empty.
  EXPECT_EQ(SourceMarksDescription(3, 10, std::nullopt),
            u"次の命令: 行 0003、命令が読み書きする語: 行 0010");
  EXPECT_EQ(SourceMarksDescription(std::nullopt, std::nullopt, 0), u"エラー: 行 0000");
  EXPECT_EQ(SourceMarksDescription(std::nullopt, 8191, 12345),
            u"命令が読み書きする語: 行 8191、エラー: 行 12345");
  EXPECT_EQ(SourceMarksDescription(std::nullopt, std::nullopt, std::nullopt), u"");
}

TEST(Tips, GiveDecimalValuesAndWhatTheCounterReadsAs) {
  // The full 32-bit value is printed in decimal. When it differs from the signed reading of its
  // low 16 bits, a note gives that reading: 65536 reads as 0, while -8 needs no note.
  EXPECT_EQ(AccumulatorTip(-8), u"アキュムレータの値: -8（10進数）");
  EXPECT_EQ(AccumulatorTip(65536),
            u"アキュムレータの値: 65536（10進数）。欄には 32 ビットのうち下位 16 ビットだけが"
            u"出ています（0 と読めます）");
  // The field is read as binary, so "101" is 5 and an empty field counts as 0. A non-binary digit
  // is refused with a reminder that addresses are written in binary, and so is the 15-digit text
  // of 16384.
  EXPECT_EQ(ProgramCounterTip(u"101"), u"この欄は 5 番地と読めます");
  EXPECT_EQ(ProgramCounterTip(u""), u"この欄は 0 番地と読めます");
  EXPECT_EQ(ProgramCounterTip(u"1x"), u"この欄は番地として読めません（番地は2進数で書きます）");
  EXPECT_EQ(ProgramCounterTip(u"100000000000000"),
            u"この欄は番地として読めません（番地は2進数で書きます）");
}

// A word reads as its line's kind: data in signed decimal, an instruction
// decoded with its fields, and both where no line wrote it.
TEST(Tips, ReadAWordAsItsLinesKind) {
  // Label M names word 5, so an instruction with address 5 is shown with (M) after it.
  const LabelTable labels{{"M", 5}};
  // 57349 by the Unknown case below: the 3-bit code 111 in bits 15 to 13 plus address 5.
  const Cell jumpMinus5 = BaseValue(Operation::JumpMinus) + 5;
  struct Case {
    Cell word;
    WordKind kind;
    std::u16string_view tip;
  };
  // Instruction words show a 3-bit code and a 13-bit address, and data words show signed decimal
  // with the 16-bit note. Unknown words show both readings, so -8, whose low 16 bits are 0xFFF8,
  // also decodes as jump minus 8184. Adding 0x10000 changes only bits above 16, so the instruction
  // still decodes and a note gives the full 122885.
  const Case cases[] = {
      {5, WordKind::Data, u"アドレス 0002: 5（10進数）"},
      {-8, WordKind::Data, u"アドレス 0002: -8（10進数）"},
      {65528, WordKind::Data,
       u"アドレス 0002: 65528（10進数）。欄には 32 ビットのうち下位 16 ビットだけが出ています"
       u"（-8 と読めます）"},
      {jumpMinus5, WordKind::Instruction,
       u"アドレス 0002: jump minus 5 (M)（命令コード 111、番地 0000000000101）"},
      {BaseValue(Operation::Stop), WordKind::Instruction,
       u"アドレス 0002: stop（命令コード 101、番地 0000000000000）"},
      // An instruction word that a program's arithmetic turned into code 0.
      {3, WordKind::Instruction,
       u"アドレス 0002: 命令ではありません（命令コード 000、番地 0000000000011）"},
      {0x10000 + jumpMinus5, WordKind::Instruction,
       u"アドレス 0002: jump minus 5 (M)（命令コード 111、番地 0000000000101）。この語の 32 ビット"
       u"の値は 122885 で、命令は下位 16 ビットから読みます"},
      {jumpMinus5, WordKind::Unknown,
       u"アドレス 0002: 57349（10進数）。欄には 32 ビットのうち下位 16 ビットだけが出ています"
       u"（-8187 と読めます）。命令として読むと jump minus 5 (M)（命令コード 111、番地 "
       u"0000000000101）"},
      {-8, WordKind::Unknown,
       u"アドレス 0002: -8（10進数）。命令として読むと jump minus 8184（命令コード 111、番地 "
       u"1111111111000）"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MemoryWordTip(2, c.word, c.kind, labels), c.tip) << c.word;
  }
}

TEST(CommandSentence, SaysTheCounterTheAccumulatorAndTheMessage) {
  struct Case {
    Cell programCounter;
    Cell accumulator;
    const char16_t* status;
    const char16_t* said;
  };
  // Inside memory, 0 to 8191, the counter is a four-digit address; 8192 and -1 are shown as values
  // outside memory. A non-empty status is appended after 。.
  const Case cases[] = {
      {3, -8, u"", u"プログラムカウンタ 0003 番地、アキュムレータ -8"},
      {8191, 65536, u"停止しました",
       u"プログラムカウンタ 8191 番地、アキュムレータ 65536。停止しました"},
      {8192, 0, u"", u"プログラムカウンタ 値 8192（メモリの外）、アキュムレータ 0"},
      {-1, -32768, u"", u"プログラムカウンタ 値 -1（メモリの外）、アキュムレータ -32768"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programCounter);
    EXPECT_EQ(CommandSentence(c.programCounter, c.accumulator, c.status), c.said);
  }
}

TEST(ViewPositionText, NamesTheFirstAddressOnView) {
  EXPECT_EQ(ViewPositionText(0), u"0000 番地から");
  EXPECT_EQ(ViewPositionText(16), u"0016 番地から");
  EXPECT_EQ(ViewPositionText(8176), u"8176 番地から");
}

TEST(CaretRowDescription, FollowsTheMarks) {
  // The caret row's text follows the marks after 、 with a カーソルの行 prefix. An empty side drops the
  // separator, and an empty row text leaves the marks alone.
  EXPECT_EQ(CaretRowDescription(u"次の命令: アドレス 0000", u"アドレス 0009: 5（10進数）"),
            u"次の命令: アドレス 0000、カーソルの行 アドレス 0009: 5（10進数）");
  EXPECT_EQ(CaretRowDescription(u"", u"アドレス 0009: 5（10進数）"),
            u"カーソルの行 アドレス 0009: 5（10進数）");
  EXPECT_EQ(CaretRowDescription(u"次の命令: アドレス 0000", u""), u"次の命令: アドレス 0000");
}

TEST(ProgramMarksLineOf, HoldsOnlyForTheTextAssembledWithoutError) {
  ProgramMarks marks;
  const std::u16string_view sample = kSampleProgram;
  EXPECT_EQ(marks.LineOf(3, sample), std::nullopt);  // nothing assembled yet
  MachineState machine;
  const std::vector<WideText> lines = SplitSourceLines(sample);
  // Assembled records the text, its line count and the assembly's result. LineOf answers only
  // while it is given that same text, so the text with a line added gives nothing.
  marks.Assembled(sample, lines.size(), AssembleProgram(lines, machine));
  EXPECT_EQ(marks.LineOf(10, sample), std::size_t{10});
  EXPECT_EQ(marks.LineOf(12, sample), std::nullopt);  // past the last line
  EXPECT_EQ(marks.LineOf(std::nullopt, sample), std::nullopt);
  EXPECT_EQ(marks.LineOf(10, WideText(sample) + u"X 1\r\n"), std::nullopt);
}

TEST(StripAddresses, HoldTheFetchedAndTheOperandsWordsWithTheirNeighbours) {
  struct Case {
    std::optional<Cell> fetch;
    std::optional<Cell> operand;
    std::vector<Cell> strip;
  };
  // Each given address comes with its neighbours before and after, in ascending order, each once,
  // and clipped to 0 to 8191. A fetch at 8192, the accumulator's cell, adds no words, so only the
  // operand's three remain.
  const Case cases[] = {
      {0, 8, {0, 1, 7, 8, 9}},             // the first word has no neighbour before it
      {3, 4, {2, 3, 4, 5}},                // neighbours shared, each once
      {8191, std::nullopt, {8190, 8191}},  // the last word
      {8192, 11, {10, 11, 12}},            // a fetch from the accumulator's cell
      {std::nullopt, std::nullopt, {}},    // no address
  };
  for (const Case& c : cases) EXPECT_EQ(StripAddresses(c.fetch, c.operand), c.strip);
}

}  // namespace
}  // namespace pelmora
