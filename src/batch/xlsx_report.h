// The graded class as a spreadsheet: every text stored as text, scores as
// numbers, and a fixed creation time, so that the same class gives the same
// file byte for byte.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/similar_files.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"

namespace pelmora::batch {

struct GradedFile {
  std::string Name;  // as given on the command line
  FileGrade Grade;
};

// The spreadsheet could not be written; the message names the file.
class XlsxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// At most 31 characters, none of []:*?/\ (each becomes "_"), not empty.
std::string SheetName(std::string_view name);

// Valid UTF-8 of at most 32,767 UTF-16 units, cut at a character's start.
std::string CellText(std::string_view text);

// Sheets: the results (a row per file, a column per case), the summary per
// case, and, when similar is given, its groups (indexes into files).
// Throws XlsxError.
void WriteXlsxReport(const std::string& path, const Assignment& assignment,
                     const std::vector<GradedFile>& files,
                     const std::optional<std::vector<SimilarGroup>>& similar);

}  // namespace pelmora::batch
