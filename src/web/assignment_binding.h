// The 課題 view for the page: an assignment file as the page opens it, and
// the core's AssignmentView as the page draws it.
#pragma once

#include <string>

#include "core/grading/assignment.h"
#include "core/session/assignment_view.h"
#include "web/convert.h"

namespace pelmora::web {

// {caption, title, description, columns: [names], headings: [texts],
//  rows: [{name, sets, expects, points, toolTip, result, reason, pass: bool
//  or null, canLoad}], summary, problem, problemLine: line or null}: the
// 課題 view as the window draws it; the texts of a column by its name.
val AssignmentViewObject(const AssignmentView& view);

// An assignment file as the 課題 view opens it: the assignment, or the
// reader's Japanese message when the file cannot be used.
class AssignmentFile {
 public:
  AssignmentFile(const val& bytes, const std::u16string& fileName);
  // Empty when the file was read.
  std::u16string Error() const { return error_; }
  std::u16string Title() const;
  std::u16string Description() const;
  val CaseNames() const;
  // {status, errorLine, lineText, cases: [{name, pass, verdict, reason}]}:
  // every case run on a copy assembled from the pane's text. status is the
  // assembler's status line text, empty when the text assembled; errorLine
  // and lineText, the refused line's address and text, or null.
  val Grade(const std::u16string& paneText) const;

  const Assignment& Get() const { return assignment_; }

 private:
  Assignment assignment_;
  std::u16string error_;
};

}  // namespace pelmora::web
