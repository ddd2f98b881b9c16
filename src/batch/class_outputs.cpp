#include "batch/class_outputs.h"

#include "batch/exit_status.h"
#include "batch/similar_report.h"
#include "core/classwork/class_feedback.h"
#include "core/grading/assembled_program.h"
#include "core/text/file_name_text.h"

namespace pelmora::batch {
namespace {

constexpr std::string_view kProgramName = "pelmora-run";

}  // namespace

ClassOutputs::ClassOutputs(const BatchOptions& options, const Assignment& assignment,
                           std::vector<ModelSolution> models)
    : options_(options), assignment_(assignment), models_(std::move(models)) {
  if (options.FeedbackDirectory) feedback_.emplace(*options.FeedbackDirectory, options.Files);
}

void ClassOutputs::Add(const std::string& fileName, const std::optional<WideText>& text,
                       const FileGrade& grade, std::ostream& err) {
  if (feedback_ && !feedbackFailed_) {
    try {
      feedback_->Write(files_.size(),
                       FeedbackText(fileName, text.value_or(WideText()), grade, assignment_));
    } catch (const FeedbackError& error) {
      err << kProgramName << ": " << EscapedText(error.what()) << '\n';
      feedbackFailed_ = true;
    }
  }
  ClassFile file{fileName, text, grade};
  // A file that never ran (empty, say) is like no other.
  std::optional<SimilarityKey> key;
  if (options_.Similar && ClassFileRan(file)) {
    key = MakeSimilarityKey(*text, AssembleSourceText(*text).Machine);
  }
  keys_.push_back(std::move(key));
  file.Text.reset();
  files_.push_back(std::move(file));
}

int ClassOutputs::Finish(std::ostream& out, std::ostream& err, bool plain) {
  std::optional<std::vector<SimilarGroup>> similar;
  std::vector<std::string> modelNames;
  if (options_.Similar) {
    std::vector<SimilarityKey> modelKeys;
    for (const ModelSolution& model : models_) {
      modelNames.push_back(model.Name);
      modelKeys.push_back(model.Key);
    }
    similar = FindSimilarFiles(keys_, modelKeys);
    if (plain) {
      std::vector<std::string> names;
      std::vector<FileGrade> grades;
      for (const ClassFile& file : files_) {
        names.push_back(file.Path);
        grades.push_back(file.Grade);
      }
      WriteSimilarGroups(out, *similar, names, grades, modelNames);
    }
  }
  int status = feedbackFailed_ ? kExitOutputError : kExitOk;
  if (options_.XlsxFile) {
    try {
      WriteXlsxReport(*options_.XlsxFile, assignment_, files_, similar, modelNames);
    } catch (const XlsxError& error) {
      err << kProgramName << ": " << EscapedText(error.what()) << '\n';
      status = kExitOutputError;
    }
  }
  return status;
}

}  // namespace pelmora::batch
