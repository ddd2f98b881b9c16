// The --json report: one object per file on one line.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/grading/assembled_program.h"

namespace pelmora::batch {

// {"file":..., "status":..., "outcome":..., "reason":..., "error":...,
//  "labels":{...}, "instructions":..., "accumulator":..., "programCounter":...,
//  "memory":[8192 values]}
void WriteJsonReport(std::ostream& out, std::string_view fileName, const ProgramResult& result);

// {"file":..., "outcome":"unreadable", "reason":...}
void WriteJsonUnreadable(std::ostream& out, std::string_view fileName, std::string_view reason);

}  // namespace pelmora::batch
