#include "batch/class_outputs.h"

#include "batch/exit_status.h"
#include "core/grading/assembled_program.h"
#include "core/text/file_name_text.h"

namespace pelmora::batch {
namespace {

constexpr std::string_view kProgramName = "pelmora-run";

}  // namespace

ClassOutputs::ClassOutputs(const BatchOptions& options, const Assignment& assignment)
    : options_(options), assignment_(assignment) {
  if (options.FeedbackDirectory) {
    std::vector<std::string> kept = options.Files;
    if (options.AssignmentFile) kept.push_back(*options.AssignmentFile);
    feedback_.emplace(*options.FeedbackDirectory, kept);
  }
}

void ClassOutputs::Add(const std::string& fileName, const std::optional<WideText>& text,
                       const FileGrade& grade, std::ostream& err) {
  if (feedback_ && !feedbackFailed_) {
    try {
      feedback_->Write(fileName,
                       FeedbackText(fileName, text.value_or(WideText()), grade, assignment_));
    } catch (const FeedbackRefused& error) {
      err << kProgramName << ": " << EscapedText(error.what()) << '\n';
      feedbackRefused_ = true;
    } catch (const FeedbackError& error) {
      err << kProgramName << ": " << EscapedText(error.what()) << '\n';
      feedbackFailed_ = true;
    }
  }
  if (options_.Similar && text && grade.Outcome == GradeOutcome::Graded) {
    keys_.push_back(MakeSimilarityKey(*text, AssembleSourceText(*text).Machine));
    keyFiles_.push_back(names_.size());
  }
  names_.push_back(fileName);
  if (options_.XlsxFile) files_.push_back({fileName, grade});
}

int ClassOutputs::Finish(std::ostream& out, std::ostream& err, bool plain) {
  std::optional<std::vector<SimilarGroup>> similar;
  if (options_.Similar) {
    similar = FindSimilarFiles(keys_);
    // The groups name files by their index among all files.
    for (SimilarGroup& group : *similar) {
      for (std::size_t& file : group.Files) file = keyFiles_[file];
    }
    if (plain) WriteSimilarGroups(out, *similar, names_);
  }
  int status = feedbackFailed_ || feedbackRefused_ ? kExitOutputError : kExitOk;
  if (options_.XlsxFile) {
    try {
      WriteXlsxReport(*options_.XlsxFile, assignment_, files_, similar);
    } catch (const XlsxError& error) {
      err << kProgramName << ": " << EscapedText(error.what()) << '\n';
      status = kExitOutputError;
    }
  }
  return status;
}

}  // namespace pelmora::batch
