// The records of a graded class for scripts: a CSV row and a JSON object per
// file, the same bytes from pelmora-run and from the page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/assembler/assembler.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"

namespace pelmora {

// UTF-8 with a byte order mark, for Japanese Excel: "file,points (/N),
// cases passed (/M)" and the case names, ended by CR LF.
std::string CsvHeader(const Assignment& assignment);

// The file, the points of the cases passed, the cases passed, and a column
// per case holding "pass" or the reason; CR LF.
std::string CsvRow(std::string_view fileName, const FileGrade& grade);

// RFC 4180 quoting; a field that a spreadsheet would take for a formula,
// or whose leading tab or CR it would drop, behind an apostrophe.
std::string CsvField(std::string_view text);

// {"file":..., "outcome":..., "score":"3/4", "passed":3, "cases":4,
//  "points":5, "maxPoints":7, "reason":..., "status":..., "error":...,
//  "labels":{...}, "results":[...]} and a line feed. "score" counts cases,
// as it always has, for the scripts that read it.
std::string JsonGradeRecord(std::string_view fileName, const FileGrade& grade);

// The members that grading records share with a run's: {"A":4, ...} in
// address order; null, or {"line":index, "lineNumber":index+1, "text":...,
// "missingLabel":... or null}.
std::string JsonLabels(const LabelTable& labels);
std::string JsonAssemblyError(const std::optional<AssemblyError>& error);

}  // namespace pelmora
