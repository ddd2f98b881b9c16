// What a graded class gives beside its report: feedback files, groups of
// alike files and the spreadsheet, as the options ask.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/feedback_report.h"
#include "batch/similar_files.h"
#include "batch/xlsx_report.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"

namespace pelmora::batch {

class ClassOutputs {
 public:
  ClassOutputs(const BatchOptions& options, const Assignment& assignment);

  // A file graded; text is absent when it could not be read. A feedback
  // file that cannot be written is named on err; the next ones are not
  // tried, unless it was only that file's name that was refused.
  void Add(const std::string& fileName, const std::optional<WideText>& text, const FileGrade& grade,
           std::ostream& err);

  // After the class's summary: the similar groups on a plain report, then
  // the spreadsheet. Returns the exit status of these outputs.
  int Finish(std::ostream& out, std::ostream& err, bool plain);

 private:
  const BatchOptions& options_;
  const Assignment& assignment_;
  std::optional<FeedbackFolder> feedback_;
  bool feedbackFailed_ = false;
  bool feedbackRefused_ = false;       // a name refused; the others were written
  std::vector<GradedFile> files_;      // kept for the spreadsheet
  std::vector<SimilarityKey> keys_;    // the files that assembled
  std::vector<std::size_t> keyFiles_;  // their indexes among all files
  std::vector<std::string> names_;     // every file, in order
};

}  // namespace pelmora::batch
