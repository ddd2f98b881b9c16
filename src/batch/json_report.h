// The --json report: one object per file on one line.
#pragma once

#include <ostream>
#include <string_view>

#include "batch/program_run.h"

namespace pelmora::batch {

// {"file":..., "status":..., "outcome":..., "instructions":...,
//  "accumulator":..., "programCounter":..., "memory":[8192 values]}
void WriteJsonReport(std::ostream& out, std::string_view fileName, const ProgramResult& result);

}  // namespace pelmora::batch
