// The report for people: status line, registers, instruction count and the
// memory rows of every non-zero word.
#pragma once

#include <ostream>
#include <string_view>

#include "batch/program_run.h"

namespace pelmora::batch {

void WritePlainReport(std::ostream& out, std::string_view fileName, const ProgramResult& result);

}  // namespace pelmora::batch
