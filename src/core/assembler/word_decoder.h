// A memory word read back as the instruction it holds, for the views and
// reports that show what the machine will do with it.
#pragma once

#include "core/assembler/label_table.h"
#include "core/assembler/word_kinds.h"
#include "core/cell.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// The word as the machine decodes it, with the labels of the last assembly:
// "jump minus 5 (M)", "load 8 (A)", "load 8" when no label names 8, "stop".
// A word with operation code 0 is data: "data 5", the whole cell in signed
// decimal. Several labels on one address are listed in the table's order,
// separated by ", ".
WideText DecodeWord(Cell word, const LabelTable& labels);

// An instruction word's two fields in bits: "命令コード 111、番地 0000000000101".
WideText InstructionFieldsText(Cell word);

// The word as a view beside its bits reads it: a data word in signed
// decimal ("-8"), an instruction word decoded; a word of no known kind as
// DecodeWord reads it.
WideText ReadWord(Cell word, WordKind kind, const LabelTable& labels);

}  // namespace pelmora
