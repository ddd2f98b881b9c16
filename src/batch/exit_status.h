// The exit status of pelmora-run and how the statuses of several files
// combine into one.
#pragma once

#include "core/grading/case_grading.h"
#include "core/grading/file_outcome.h"

namespace pelmora::batch {

inline constexpr int kExitOk = 0;              // every file stopped or completed its steps
inline constexpr int kExitAssemblyError = 1;   // a file did not assemble
inline constexpr int kExitCaseFailed = 1;      // grading: a case failed, or a file did not assemble
inline constexpr int kExitAbnormalEnd = 2;     // a run ended other than at a stop
inline constexpr int kExitUsage = 64;          // the command line was wrong
inline constexpr int kExitUnreadable = 66;     // a file could not be read
inline constexpr int kExitInternalError = 70;  // a failure inside pelmora-run itself
inline constexpr int kExitOutputError = 74;    // standard output could not be written

// The more serious of two statuses: 74, then 66, then 1, then 2, then 0.
int CombineExitStatus(int a, int b);

// The exit status that this outcome asks for.
int OutcomeExitStatus(FileOutcome outcome);

// 66 for an unreadable file, 1 when any case failed, else 0.
int GradeExitStatus(const FileGrade& grade);

}  // namespace pelmora::batch
