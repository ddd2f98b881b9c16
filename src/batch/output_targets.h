// The spreadsheet's name checked against the files a grading run reads,
// before anything is graded or written: a forgotten name after --xlsx, or a
// handed-in file named "--xlsx=...", would otherwise replace a student's
// program or the assignment.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/batch_options.h"

namespace pelmora::batch {

// The message for a spreadsheet named as the assignment, as a file to
// grade or as one of the model solutions, by the same name or another name
// of the same file, or as an existing file that is no workbook; nothing
// when it is none of them.
std::optional<std::string> XlsxTargetClash(const BatchOptions& options,
                                           const std::vector<std::string>& models = {});

}  // namespace pelmora::batch
