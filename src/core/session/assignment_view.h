// The 課題 view as both front ends draw it: an assignment's caption, title
// and description; a row for each case with the words it sets and the
// values it expects before 確認, its result and reasons after; the summary;
// the file-level problem with the line it names; and which rows can be
// loaded into the main window.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"
#include "core/text/narrow_text.h"
#include "core/texts/assignment_window_texts.h"

namespace pelmora {

struct AssignmentRow {
  WideText Name;
  // In signed decimal as the assignment's words compare them, separated by
  // "、": "A = 2、B = 3", "Sum = 5、アキュムレータ = 5".
  WideText Sets;
  WideText Expects;
  WideText Points;   // "2 点"; empty for an assignment that gives no points
  WideText ToolTip;  // the case as the file writes it, one line each
  // After 確認: "合格" or "不合格", and the reasons, one a line.
  WideText Result;
  WideText Reason;
  std::optional<bool> Pass;  // absent before 確認
};

// "課題 - 足し算", or "課題1 足し算" for a title that begins with 課題.
WideText AssignmentCaption(std::u16string_view title);

class AssignmentView {
 public:
  explicit AssignmentView(pelmora::Assignment assignment);

  const pelmora::Assignment& Assignment() const { return assignment_; }
  WideText Caption() const;
  WideText Title() const;
  WideText Description() const;

  // The columns shown, as CaseColumn values, and their headings.
  const std::vector<CaseColumn>& Columns() const { return columns_; }
  std::vector<WideText> Headings() const;
  const std::vector<AssignmentRow>& Rows() const { return rows_; }
  // A row's text in a column.
  const WideText& Text(std::size_t row, CaseColumn column) const;

  // 確認: every case on a copy assembled from the source pane's file text.
  void Check(std::u16string_view fileText);
  const std::optional<FileGrade>& Grade() const { return grade_; }
  // "3/4 ケース合格", with "、7/10 点" for an assignment that gives points;
  // empty before 確認.
  WideText Summary() const;
  // Why no case could run: "アセンブルエラー: …" and the refused line's text
  // (with the look-alike hint on the lines after it, when one explains the
  // error), or "ファイルが空です"; empty otherwise.
  WideText Problem() const;
  // The line the assembly error names, to select in the source pane.
  std::optional<std::size_t> ProblemLine() const;
  // A case that failed at the last 確認 of a program that assembled.
  bool CanLoad(std::size_t row) const;

 private:
  pelmora::Assignment assignment_;
  std::vector<CaseColumn> columns_;
  std::vector<AssignmentRow> rows_;
  std::optional<FileGrade> grade_;
};

}  // namespace pelmora
