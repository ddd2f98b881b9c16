// The graded class as a spreadsheet: the core's description of its workbook
// rendered with libxlsxwriter, so that the same class gives the same file
// byte for byte.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/classwork/graded_class.h"
#include "core/classwork/similar_files.h"
#include "core/grading/assignment.h"

namespace pelmora::batch {

// The spreadsheet could not be written; the message names the file.
class XlsxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sheets of DescribeClassWorkbook. Throws XlsxError.
void WriteXlsxReport(const std::string& path, const Assignment& assignment,
                     const std::vector<ClassFile>& files,
                     const std::optional<std::vector<SimilarGroup>>& similar,
                     const std::vector<std::string>& modelNames = {});

}  // namespace pelmora::batch
