// The plain report of a graded class: one line per file, then the class's
// summary. The JSON and CSV records are the core's (class_records.h).
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "core/classwork/class_file.h"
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

}  // namespace pelmora::batch
