/*
 * Builds one graded class file from its source text, or as unreadable, and folds each file's grade
 * into the class summary. ClassFileRan marks the files that were read and graded with no reason.
 */
#include "core/classwork/class_file.h"

#include <algorithm>

namespace pelmora {

void ClassSummary::Add(const FileGrade& grade) {
  ++Files;
  if (grade.Passed() == grade.Cases.size()) ++FilesPassed;
  if (grade.Outcome == GradeOutcome::AssemblyError) ++AssemblyErrors;
  if (grade.Outcome == GradeOutcome::Unreadable) ++Unreadable;
  CasesPassed += grade.Passed();
  Cases += grade.Cases.size();
  // Grows CasePasses to the longest case list added so far, so three-case and four-case files give
  // four entries.
  CasePasses.resize(std::max(CasePasses.size(), grade.Cases.size()));
  for (std::size_t i = 0; i < grade.Cases.size(); ++i) CasePasses[i] += grade.Cases[i].Pass;
}

ClassFile GradeClassFile(std::string path, std::u16string_view text, const Assignment& assignment) {
  return {std::move(path), WideText(text), GradeProgramText(text, assignment)};
}

ClassFile UnreadableClassFile(std::string path, std::string reason, const Assignment& assignment) {
  return {std::move(path), std::nullopt, UnreadableGrade(assignment, std::move(reason))};
}

bool ClassFileRan(const ClassFile& file) {
  // Requires text, a Graded outcome and an empty reason.
  return file.Text && file.Grade.Outcome == GradeOutcome::Graded && file.Grade.Reason.empty();
}

}  // namespace pelmora
