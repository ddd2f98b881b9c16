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

WideText Ascii(std::string_view text) { return WideText(text.begin(), text.end()); }
WideText Number(std::int64_t value) { return Ascii(std::to_string(value)); }
WideText Address(Cell address) { return u"アドレス " + Ascii(FormatAddress(address)); }
WideText Line(std::size_t line) { return Utf8ToUtf16(SourceLineName(line)); }

void Join(WideText& said, std::u16string_view part) {
  if (!said.empty()) said += u"、";
  said += part;
}

// The 16 bits shown, in signed decimal, and the whole cell where they do
// not give it back.
WideText Decimal(Cell value) {
  const auto shown = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
  WideText text = Number(shown) + u"（10進数）";
  if (shown != value) text += u"、セルの値 " + Number(value);
  return text;
}

bool OnView(Cell address, Cell first, int rows) {
  return address >= first && address < first + rows;
}

}  // namespace

WordMarks MarkWords(const MachineState& machine, std::u16string_view programCounterText,
                    const AddressSet& stored) {
  WordMarks marks;
  marks.NextInstruction = NextInstructionAddress(programCounterText);
  marks.Stored = stored;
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

WideText MemoryWordTip(Cell address, Cell word, const LabelTable& labels) {
  return Address(address) + u": " + Decimal(word) + u"、" + DecodeWord(word, labels);
}

}  // namespace pelmora
