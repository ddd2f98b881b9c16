/*
 * Builds the screen-reader and tooltip texts for the memory view, the registers and the source
 * pane. MarkWords gathers the marked addresses into a WordMarks, and the description functions
 * turn them into one sentence. They keep only the marks on the visible rows and join the parts
 * with 、. The tip functions format a word through Decimal, which adds a note when the 16 shown
 * bits read differently, and through Instruction, which decodes with the given labels.
 */
#include "core/session/view_aids.h"

#include <cstdint>
#include <string>

#include "core/assembler/word_decoder.h"
#include "core/cycle/instruction_phases.h"
#include "core/machine/run_commands.h"
#include "core/session/program_marks.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

// Turns each byte into one UTF-16 unit, so it is meant for ASCII text such as the digits from
// std::to_string.
WideText Ascii(std::string_view text) { return WideText(text.begin(), text.end()); }
WideText Number(std::int64_t value) { return Ascii(std::to_string(value)); }
WideText Address(Cell address) { return u"アドレス " + Ascii(FormatAddress(address)); }
WideText Line(std::size_t line) { return Utf8ToUtf16(SourceLineName(line)); }

// Puts 、 only between parts, never before the first, so an empty result means nothing was added.
void Join(WideText& said, std::u16string_view part) {
  if (!said.empty()) said += u"、";
  said += part;
}

// The 16 bits a field shows, read as a signed number.
std::int16_t Shown16(Cell value) {
  // Keeps the low 16 bits and reads them as two's complement: 131071 (0x1FFFF) gives 0xFFFF, which
  // reads as -1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// A value in signed decimal; where the 16 bits shown do not give it back,
// what they are.
WideText Decimal(Cell value) {
  WideText text = Number(value) + u"（10進数）";
  // -8 has the low bits 0xFFF8, which read back as -8, so no note is added; 70000 has the low bits
  // 4464, which differ, so the note names 4464.
  if (Shown16(value) != value) {
    text += u"。欄には 32 ビットのうち下位 16 ビットだけが出ています（" + Number(Shown16(value)) +
            u" と読めます）";
  }
  return text;
}

// An instruction first, then its fields; a word beyond 16 bits says that
// the instruction is read from its low 16 bits, unless its value was given.
WideText Instruction(Cell word, const LabelTable& labels, bool valueGiven = false) {
  // A word that decodes to no operation still gets its fields, after the sentence saying it is not
  // an instruction.
  WideText text = DecodeOperation(word) == Operation::None
                      ? u"命令ではありません（" + InstructionFieldsText(word) + u"）"
                      : DecodeWord(word, labels) + u"（" + InstructionFieldsText(word) + u"）";
  // A word from 0 to 0xFFFF fits in 16 bits, and a negative word such as -8 does not. When
  // valueGiven is set, the caller has already printed the value, so the note would repeat it.
  if (!valueGiven && (word < 0 || word > 0xFFFF)) {
    text +=
        u"。この語の 32 ビットの値は " + Number(word) + u" で、命令は下位 16 ビットから読みます";
  }
  return text;
}

// The range is half-open: first 16 with 16 rows covers addresses 16 to 31.
bool OnView(Cell address, Cell first, int rows) {
  return address >= first && address < first + rows;
}

}  // namespace

WordMarks MarkWords(const MachineState& machine, std::u16string_view programCounterText,
                    const AddressSet& stored) {
  WordMarks marks;
  marks.NextInstruction = NextInstructionAddress(programCounterText);
  marks.Stored = stored;
  // The operand is looked for only when the program counter text reads as an address; otherwise it
  // stays empty. Only OperandWord is kept from the description, so an empty label table is passed.
  if (ReadProgramCounter(programCounterText)) {
    // The phases hold the one rule of which word an instruction uses.
    marks.Operand = DescribeNextInstruction(machine, LabelTable(), programCounterText).OperandWord;
  }
  return marks;
}

WideText MemoryMarksDescription(const WordMarks& marks, Cell first, int rows) {
  WideText said;
  if (marks.NextInstruction && OnView(*marks.NextInstruction, first, rows)) {
    Join(said, u"次の命令: " + Address(*marks.NextInstruction));
  }
  if (marks.Operand && OnView(*marks.Operand, first, rows)) {
    Join(said, u"命令が読み書きする語: " + Address(*marks.Operand));
  }
  WideText stored;
  // Stored words come out in address order. The first gets the full "アドレス" prefix, and each later
  // one adds only と and its address.
  for (Cell address = first; address < first + rows; ++address) {
    if (!marks.Stored.Contains(address)) continue;
    stored += stored.empty() ? u"書き込まれた語: " + Address(address)
                             : u" と " + Ascii(FormatAddress(address));
  }
  if (!stored.empty()) Join(said, stored);
  return said;
}

WideText SourceMarksDescription(std::optional<std::size_t> nextLine,
                                std::optional<std::size_t> operandLine,
                                std::optional<std::size_t> errorLine) {
  WideText said;
  if (nextLine) Join(said, u"次の命令: " + Line(*nextLine));
  if (operandLine) Join(said, u"命令が読み書きする語: " + Line(*operandLine));
  if (errorLine) Join(said, u"エラー: " + Line(*errorLine));
  return said;
}

WideText AccumulatorTip(Cell accumulator) { return u"アキュムレータの値: " + Decimal(accumulator); }

WideText ProgramCounterTip(std::u16string_view programCounterText) {
  const std::optional<Cell> address = ReadProgramCounter(programCounterText);
  if (!address) return u"この欄は番地として読めません（番地は2進数で書きます）";
  return u"この欄は " + Number(*address) + u" 番地と読めます";
}

WideText MemoryWordTip(Cell address, Cell word, WordKind kind, const LabelTable& labels) {
  const WideText where = Address(address) + u": ";
  switch (kind) {
    case WordKind::Data:
      return where + Decimal(word);
    case WordKind::Instruction:
      return where + Instruction(word, labels);
    case WordKind::Unknown:
      break;
  }
  // 命令ではありません follows 読むと directly, while a decoded instruction needs a space before its text.
  const std::u16string_view gap = DecodeOperation(word) == Operation::None ? u"" : u" ";
  return where + Decimal(word) + u"。命令として読むと" + WideText(gap) +
         Instruction(word, labels, true);
}

WideText CaretRowDescription(std::u16string_view marks, std::u16string_view caretRowTip) {
  WideText said(marks);
  if (!caretRowTip.empty()) Join(said, u"カーソルの行 " + WideText(caretRowTip));
  return said;
}

WideText CommandSentence(Cell programCounter, Cell accumulator, std::u16string_view status) {
  // An address from 0 to kMemorySize - 1 is named as an address; any other value, including a
  // negative one, is given as a plain number marked as outside memory.
  const bool inMemory = programCounter >= 0 && programCounter < static_cast<Cell>(kMemorySize);
  WideText said =
      u"プログラムカウンタ " + (inMemory ? Ascii(FormatAddress(programCounter)) + u" 番地"
                                         : u"値 " + Number(programCounter) + u"（メモリの外）");
  said += u"、アキュムレータ " + Number(accumulator);
  // The status is added after 。 only when there is one, so the sentence never ends with a bare 。.
  if (!status.empty()) said += u"。" + WideText(status);
  return said;
}

WideText ViewPositionText(Cell first) { return Ascii(FormatAddress(first)) + u" 番地から"; }

}  // namespace pelmora
