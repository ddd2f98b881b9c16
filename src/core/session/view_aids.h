// The aids beside the memory view, the registers and the source pane: the
// words the next instruction and the last command marked, the marks' names
// for screen readers, and the tooltips' texts. The memory view's own text
// never changes for them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/assembler/label_table.h"
#include "core/assembler/word_kinds.h"
#include "core/machine/address_set.h"
#include "core/machine/machine.h"
#include "core/text/narrow_text.h"

namespace pelmora {

struct WordMarks {
  std::optional<Cell> NextInstruction;  // the word at the program counter, 0 to 8191
  std::optional<Cell> Operand;          // the memory word the next instruction reads or writes
  AddressSet Stored;                    // the words the last command stored
};

// The marks for the program counter text, with the words last stored.
WordMarks MarkWords(const MachineState& machine, std::u16string_view programCounterText,
                    const AddressSet& stored);

// What a screen reader says of the memory view's marks on the rows from
// `first` to `first + rows - 1`: "次の命令: アドレス 0003、命令が読み書きする語:
// アドレス 0010、書き込まれた語: アドレス 0010"; empty when none is on view.
WideText MemoryMarksDescription(const WordMarks& marks, Cell first, int rows);

// The source pane's marks by line, each optional, each line named by the
// number its gutter shows: "次の命令: 行 0003、命令が読み書きする語: 行 0010、
// エラー: 行 0001".
WideText SourceMarksDescription(std::optional<std::size_t> nextLine,
                                std::optional<std::size_t> operandLine,
                                std::optional<std::size_t> errorLine);

// The tooltips: the accumulator's value in signed decimal ("アキュムレータの
// 値: -8（10進数）"), and where its 16 bits shown do not give it back, a
// sentence saying so; the address the program counter text reads as, or
// that it reads as none; a memory word as its kind reads it: a data word in
// signed decimal as the accumulator, an instruction word decoded with the
// last assembly's labels and then its fields ("アドレス 0002: jump minus 5
// (M)（命令コード 111、番地 0000000000101）"), a word of no known kind both ways.
WideText AccumulatorTip(Cell accumulator);
WideText ProgramCounterTip(std::u16string_view programCounterText);
WideText MemoryWordTip(Cell address, Cell word, WordKind kind, const LabelTable& labels);

// The memory view's description: its marks, then the row that holds the
// caret ("カーソルの行 アドレス 0009: 5（10進数）").
WideText CaretRowDescription(std::u16string_view marks, std::u16string_view caretRowTip);

// What a screen reader hears after a command, in one short sentence: the
// program counter as an address, the accumulator in signed decimal, then the
// status line's message when there is one ("プログラムカウンタ 0003 番地、
// アキュムレータ -8。停止しました"). A program counter outside memory is
// given as its value.
WideText CommandSentence(Cell programCounter, Cell accumulator, std::u16string_view status);

// The memory view's scroll position as a screen reader hears it: "0016 番地から".
WideText ViewPositionText(Cell first);

}  // namespace pelmora
