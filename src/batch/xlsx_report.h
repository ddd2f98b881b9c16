// The graded class as a spreadsheet: the core's description of its workbook
// rendered with libxlsxwriter, so that the same class gives the same file
// byte for byte.
#pragma once

#include <stdexcept>
#include <string>

#include "core/classwork/class_workbook.h"

namespace pelmora::batch {

// The spreadsheet could not be written; the message names the file.
class XlsxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The workbook that the core describes (DescribeClassWorkbook). Throws
// XlsxError.
void WriteXlsxReport(const std::string& path, const Workbook& described);

}  // namespace pelmora::batch
