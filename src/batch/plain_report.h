// The report for people: status line, registers, labels, instruction count
// and the memory rows of every non-zero word.
#pragma once

#include <ostream>
#include <string_view>

#include "core/grading/assembled_program.h"

namespace pelmora::batch {

void WritePlainReport(std::ostream& out, std::string_view fileName, const ProgramResult& result);

// file:, outcome: unreadable and reason: lines; the reason as the caller
// built it for people (ShownUnreadableReason).
void WritePlainUnreadable(std::ostream& out, std::string_view fileName, std::string_view reason);

// "labels: A=0004 B=0005" (no line break).
std::string PlainLabels(const LabelTable& labels);

}  // namespace pelmora::batch
