// What a graded class gives beside its report: feedback files, groups of
// alike files and the spreadsheet, as the options ask.
#pragma once

#include <optional>
#include <ostream>

#include "batch/batch_options.h"
#include "batch/feedback_report.h"
#include "core/classwork/graded_class.h"

namespace pelmora::batch {

class ClassOutputs {
 public:
  // graded holds the class's models; each file graded goes into it. models
  // are the model solutions' files, which feedback never replaces, as it
  // never replaces the class's files or the assignment.
  ClassOutputs(const BatchOptions& options, GradedClass& graded,
               const std::vector<std::string>& models = {});

  // A file graded. A feedback file that cannot be written is named on err;
  // the next ones are not tried, unless it was only that file's name that
  // was refused.
  void Add(ClassFile file, std::ostream& err);

  // After the class's summary: the similar groups on a plain report, then
  // the spreadsheet. Returns the exit status of these outputs.
  int Finish(std::ostream& out, std::ostream& err, bool plain);

 private:
  const BatchOptions& options_;
  GradedClass& graded_;
  std::optional<FeedbackFolder> feedback_;
  bool feedbackFailed_ = false;
  bool feedbackRefused_ = false;  // a name refused; the others were written
};

}  // namespace pelmora::batch
