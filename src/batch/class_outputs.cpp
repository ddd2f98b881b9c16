#include "batch/class_outputs.h"

#include "batch/exit_status.h"
#include "batch/similar_report.h"
#include "batch/xlsx_report.h"
#include "core/classwork/class_feedback.h"
#include "core/text/file_name_text.h"

namespace pelmora::batch {
namespace {

constexpr std::string_view kProgramName = "pelmora-run";

}  // namespace

ClassOutputs::ClassOutputs(const BatchOptions& options, GradedClass& graded)
    : options_(options), graded_(graded) {
  if (options.FeedbackDirectory) feedback_.emplace(*options.FeedbackDirectory, options.Files);
}

void ClassOutputs::Add(ClassFile file, std::ostream& err) {
  if (feedback_ && !feedbackFailed_) {
    try {
      feedback_->Write(graded_.Files().size(),
                       FeedbackText(file.Path, file.Text.value_or(WideText()), file.Grade,
                                    graded_.GetAssignment()));
    } catch (const FeedbackError& error) {
      err << kProgramName << ": " << EscapedText(error.what()) << '\n';
      feedbackFailed_ = true;
    }
  }
  // Only the similar files need the text after this.
  if (!options_.Similar) file.Text.reset();
  graded_.Add(std::move(file));
}

int ClassOutputs::Finish(std::ostream& out, std::ostream& err, bool plain) {
  std::optional<std::vector<SimilarGroup>> similar;
  if (options_.Similar) {
    similar = graded_.SimilarGroups();
    if (plain) WriteSimilarGroups(out, *similar, graded_.Files(), graded_.ModelPaths());
  }
  int status = feedbackFailed_ ? kExitOutputError : kExitOk;
  if (options_.XlsxFile) {
    try {
      WriteXlsxReport(*options_.XlsxFile, graded_.DescribeWorkbook(options_.Similar));
    } catch (const XlsxError& error) {
      err << kProgramName << ": " << EscapedText(error.what()) << '\n';
      status = kExitOutputError;
    }
  }
  return status;
}

}  // namespace pelmora::batch
