// A class graded against one assignment: its files in order, each with its
// grade, the per-case summary, the similar files, the feedback, the records
// and the workbook. The files come in the order the caller gives them (by
// their paths: SortByPath); the model reads no file itself, so that
// pelmora-run and the page fill it the same way and get the same things.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/classwork/class_file.h"
#include "core/classwork/class_workbook.h"
#include "core/classwork/similar_files.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// A model solution of a class: its path as shown, and what files are
// compared with it by.
struct ClassModel {
  std::string Path;
  SimilarityKey Key;
};

// The model solution that this text is, or why it cannot be one (Japanese,
// to follow the model's name): it does not assemble, or its memory is all 0,
// which would claim the empty files.
std::optional<SimilarityKey> ModelSolutionKey(std::u16string_view text, std::string& problem);

// "模範解答「name」" and the problem that ModelSolutionKey or AddModel gave.
std::string ModelProblemMessage(std::string_view name, std::string_view problem);

class GradedClass {
 public:
  explicit GradedClass(Assignment assignment) : assignment_(std::move(assignment)) {}

  const Assignment& GetAssignment() const { return assignment_; }

  // A model solution; returns why it cannot be one, or an empty text.
  std::string AddModel(std::string path, std::u16string_view text);

  // A file at the end of the class: graded here, graded before, or one
  // that could not be read.
  const ClassFile& Grade(std::string path, std::u16string_view text);
  const ClassFile& Add(ClassFile file);
  const ClassFile& AddUnreadable(std::string path, std::string reason);

  // The files in path order (PathBefore), files of one path in the order
  // added: the order pelmora-run gives a folder's files in, whatever order
  // they were graded in.
  void SortFilesByPath();

  const std::vector<ClassFile>& Files() const { return files_; }
  const std::vector<ClassModel>& Models() const { return models_; }
  std::vector<std::string> ModelPaths() const;

  ClassSummary Summary() const;
  std::vector<SimilarGroup> SimilarGroups() const;

  // The feedback files' names (FeedbackFileNames) and texts, file by file.
  std::vector<std::string> FeedbackNames() const;
  std::string Feedback(std::size_t file) const;

  // The CSV (header and a row per file) and the JSON lines of the class.
  std::string Csv() const;
  std::string Json() const;

  // The workbook; with the similar-file sheet when similar is true.
  Workbook DescribeWorkbook(bool similar) const;

 private:
  Assignment assignment_;
  std::vector<ClassFile> files_;
  std::vector<ClassModel> models_;
};

}  // namespace pelmora
