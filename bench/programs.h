// The programs that the figures run and assemble, in the machine's assembly
// language, and their assembled images.
#pragma once

#include <cstdint>
#include <vector>

#include "core/machine/machine.h"
#include "core/text/narrow_text.h"

namespace pelmora_bench {

using Lines = std::vector<pelmora::WideText>;

// Counts a cell down from 1999999 to -1, five instructions a turn, and
// stops: exactly kCountdownInstructions words, the final stop included.
constexpr std::uint64_t kCountdownInstructions = 10000000;
Lines CountdownProgram();

// One jump to itself: runs until the instruction limit ends it.
Lines EndlessProgram();

// 8192 lines, every one labelled, mixing all seven mnemonics with data lines
// and operands that refer all over the program.
constexpr std::size_t kLongProgramLines = 8192;
Lines LongProgram();

// The lines joined as the source pane and the files hold them.
pelmora::WideText JoinLines(const Lines& lines, std::u16string_view lineBreak);

// The machine after the core assembler has assembled the lines; aborts with
// the message when they do not assemble.
pelmora::MachineState AssembledImage(const Lines& lines);

}  // namespace pelmora_bench
