// Why a label or an operand that looks right is not: it differs from a
// defined label only in character width or in letter case, or a tab or a
// full-width space stands where the assembler looks for a space. One
// sentence for each, naming the character and what to type instead, for the
// 課題 views, the feedback and the status line's tooltip.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/assembler/label_table.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// The sentences for a label that the program does not define (an operand
// the assembler found no label for, or a label that an assignment names),
// in the order: width, letter case, a tab or a full-width space after a data
// line's label. Empty when no defined label or data line comes close.
// `lines` are the program's lines, as the assembler read them.
std::vector<std::string> MissingLabelHints(std::u16string_view label, const LabelTable& labels,
                                           const std::vector<WideText>& lines);

// The sentences for the line that the assembler refused: for an operand
// that is no label, those of MissingLabelHints; for a data line, a tab or a
// full-width space after its label and the full-width characters it holds.
std::vector<std::string> RefusedLineHints(std::size_t line, const LabelTable& labels,
                                          const std::vector<WideText>& lines);

// The sentences one per line, as the views show them.
std::string HintText(const std::vector<std::string>& hints);

}  // namespace pelmora
