/*
 * Keeps one class's graded files and model solutions against a single assignment, and builds every
 * report from them. Files come in through Grade, Add or AddUnreadable, and each appends to files_.
 * Models come in through AddModel, but only when ModelSolutionKey accepts them. Summary,
 * SimilarGroups, the feedback, CSV, JSON and the workbook each walk files_ in its current order,
 * so SortFilesByPath must run before them to get path order. SimilarGroups assembles each file
 * that ran again instead of keeping keys from grading.
 */
#include "core/classwork/graded_class.h"

#include <algorithm>

#include "core/classwork/class_feedback.h"
#include "core/classwork/class_records.h"
#include "core/classwork/program_files.h"
#include "core/grading/assembled_program.h"
#include "core/text/unicode_text.h"

namespace pelmora {

// Assembles the text once. On failure it appends the assembler's status, in UTF-8, to the problem
// text and returns no key. On success problem is left untouched, so callers who pass an empty
// string find it still empty when a key comes back.
std::optional<SimilarityKey> ModelSolutionKey(std::u16string_view text, std::string& problem) {
  const ProgramResult assembled = AssembleSourceText(text);
  if (assembled.Outcome == FileOutcome::AssemblyError) {
    problem = "はアセンブルできません: " + Utf16ToUtf8(assembled.Status);
    return std::nullopt;
  }
  SimilarityKey key = MakeSimilarityKey(text, assembled.Machine);
  // An empty Image means every memory word is 0, and such a key would equal the key of any file
  // whose memory is also all 0.
  if (key.Image.empty()) {
    problem = "のメモリーは空です";
    return std::nullopt;
  }
  return key;
}

std::string ModelProblemMessage(std::string_view name, std::string_view problem) {
  // problem starts with its own particle, so it is appended straight after the closing bracket
  // with no separator.
  return "模範解答「" + std::string(name) + "」" + std::string(problem);
}

std::string GradedClass::AddModel(std::string path, std::u16string_view text) {
  std::string problem;
  std::optional<SimilarityKey> key = ModelSolutionKey(text, problem);
  // A rejected model is not stored and leaves a non-empty problem; an accepted one returns an
  // empty text.
  if (key) models_.push_back({std::move(path), std::move(*key)});
  return problem;
}

const ClassFile& GradedClass::Grade(std::string path, std::u16string_view text) {
  return Add(GradeClassFile(std::move(path), text, assignment_));
}

const ClassFile& GradedClass::Add(ClassFile file) {
  files_.push_back(std::move(file));
  // The reference points into files_, so it is valid only until the next file is added or the
  // files are sorted.
  return files_.back();
}

const ClassFile& GradedClass::AddUnreadable(std::string path, std::string reason) {
  return Add(UnreadableClassFile(std::move(path), std::move(reason), assignment_));
}

void GradedClass::SortFilesByPath() {
  // stable_sort keeps files with equal paths in the order they were added.
  std::stable_sort(files_.begin(), files_.end(), [](const ClassFile& a, const ClassFile& b) {
    return PathBefore(a.Path, b.Path);
  });
}

std::vector<std::string> GradedClass::ModelPaths() const {
  std::vector<std::string> paths;
  for (const ClassModel& model : models_) paths.push_back(model.Path);
  return paths;
}

ClassSummary GradedClass::Summary() const {
  ClassSummary summary;
  // Each file's grade is added to the summary in the current file order.
  for (const ClassFile& file : files_) summary.Add(file.Grade);
  return summary;
}

std::vector<SimilarGroup> GradedClass::SimilarGroups() const {
  // keys has one slot per file, in files_ order, so the indexes in the returned groups match
  // Files(). A file that did not run keeps an empty slot and joins no group.
  std::vector<std::optional<SimilarityKey>> keys;
  for (const ClassFile& file : files_) {
    keys.emplace_back();
    if (ClassFileRan(file)) {
      // The stored text is assembled again here, so the key depends only on that text and not on
      // the grading run.
      keys.back() = MakeSimilarityKey(*file.Text, AssembleSourceText(*file.Text).Machine);
    }
  }
  std::vector<SimilarityKey> models;
  for (const ClassModel& model : models_) models.push_back(model.Key);
  return FindSimilarFiles(keys, models);
}

std::vector<std::string> GradedClass::FeedbackNames() const {
  std::vector<std::string> paths;
  for (const ClassFile& file : files_) paths.push_back(file.Path);
  // Names are made from the paths in files_ order, so name k belongs to Feedback(k).
  return FeedbackFileNames(paths);
}

std::string GradedClass::Feedback(std::size_t file) const {
  // at throws std::out_of_range for an index past the last file, and a file with no text is given
  // a default WideText.
  const ClassFile& graded = files_.at(file);
  return FeedbackText(graded.Path, graded.Text.value_or(WideText()), graded.Grade, assignment_);
}

std::string GradedClass::Csv() const {
  std::string csv = CsvHeader(assignment_);
  for (const ClassFile& file : files_) csv += CsvRow(file.Path, file.Grade);
  return csv;
}

std::string GradedClass::Json() const {
  std::string json;
  for (const ClassFile& file : files_) json += JsonGradeRecord(file.Path, file.Grade);
  return json;
}

Workbook GradedClass::DescribeWorkbook(bool similar) const {
  std::optional<std::vector<SimilarGroup>> groups;
  // The groups are computed only when asked for, because that assembles every file that ran again.
  if (similar) groups = SimilarGroups();
  return DescribeClassWorkbook(assignment_, files_, groups, ModelPaths());
}

}  // namespace pelmora
