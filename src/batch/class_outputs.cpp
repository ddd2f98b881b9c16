/*
 * Collects what a graded class produces beside its report. Add handles each graded file: it writes
 * the file's feedback, then hands the file to the GradedClass. Finish runs once after the summary
 * and writes the similar groups and the spreadsheet. Two flags remember feedback failures so that
 * Finish can turn them into the exit status.
 */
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

ClassOutputs::ClassOutputs(const BatchOptions& options, GradedClass& graded,
                           const std::vector<std::string>& models)
    : options_(options), graded_(graded) {
  // With no feedback folder, no FeedbackFolder is built and Add skips feedback. The models and the
  // assignment join the kept files.
  if (options.FeedbackDirectory) {
    std::vector<std::string> others = models;
    if (options.AssignmentFile) others.push_back(*options.AssignmentFile);
    feedback_.emplace(*options.FeedbackDirectory, options.Files, others);
  }
}

void ClassOutputs::Add(ClassFile file, std::ostream& err) {
  if (feedback_ && !feedbackFailed_) {
    try {
      // The index is the number of files graded so far, so this call must come before graded_.Add
      // below. For example, the third file writes index 2.
      feedback_->Write(graded_.Files().size(),
                       FeedbackText(file.Path, file.Text.value_or(WideText()), file.Grade,
                                    graded_.GetAssignment()));
    } catch (const FeedbackRefused& error) {
      err << kProgramName << ": " << EscapedText(error.what()) << '\n';
      feedbackRefused_ = true;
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
  // A refused or failed feedback file gives status 74, even though the report was written.
  int status = feedbackFailed_ || feedbackRefused_ ? kExitOutputError : kExitOk;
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
