// The reports of a graded class: one line per file in plain text, JSON or
// CSV, and a summary line for the class in plain text.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "core/classwork/graded_class.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"

namespace pelmora::batch {

// "file  得点 3/5  合格ケース 3/4  2 + 3: Sum は 4、期待値は 5 | ..." with the file-level reason
// once when no case could run. Names and reasons are escaped for people
// (EscapedText); an unreadable file's reason is written as it is, so the caller
// builds it with ShownUnreadableReason.
void WritePlainGrade(std::ostream& out, std::string_view fileName, const FileGrade& grade);

// The class's summary: files, those that passed every case, cases passed,
// then a line per case.
void WritePlainSummary(std::ostream& out, const Assignment& assignment, const ClassSummary& tally);

// {"file":..., "outcome":..., "score":"3/4", "passed":3, "cases":4,
//  "points":5, "maxPoints":7,
//  "reason":..., "status":..., "error":..., "labels":{...}, "results":[...]}
void WriteJsonGrade(std::ostream& out, std::string_view fileName, const FileGrade& grade);

// UTF-8 with a byte order mark, CR LF: the header row, then one row per file.
void WriteCsvHeader(std::ostream& out, const Assignment& assignment);
void WriteCsvGrade(std::ostream& out, std::string_view fileName, const FileGrade& grade);

}  // namespace pelmora::batch
