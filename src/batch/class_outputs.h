// What a graded class gives beside its report: feedback files, groups of
// alike files and the spreadsheet, as the options ask.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/feedback_report.h"
#include "batch/xlsx_report.h"
#include "core/classwork/graded_class.h"
#include "core/classwork/similar_files.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"

namespace pelmora::batch {

// A model solution of --similar: its name as shown, and what it compares by.
struct ModelSolution {
  std::string Name;
  SimilarityKey Key;
};

class ClassOutputs {
 public:
  ClassOutputs(const BatchOptions& options, const Assignment& assignment,
               std::vector<ModelSolution> models = {});

  // A file graded; text is absent when it could not be read. A feedback
  // file that cannot be written is named on err; the next ones are not tried.
  void Add(const std::string& fileName, const std::optional<WideText>& text, const FileGrade& grade,
           std::ostream& err);

  // After the class's summary: the similar groups on a plain report, then
  // the spreadsheet. Returns the exit status of these outputs.
  int Finish(std::ostream& out, std::ostream& err, bool plain);

 private:
  const BatchOptions& options_;
  const Assignment& assignment_;
  std::vector<ModelSolution> models_;
  std::optional<FeedbackFolder> feedback_;
  bool feedbackFailed_ = false;
  std::vector<ClassFile> files_;                    // every file, in order, without its text
  std::vector<std::optional<SimilarityKey>> keys_;  // for each file that ran
};

}  // namespace pelmora::batch
