/*
 * Writes the human-readable grade line for each file and the class summary that follows them. Each
 * grade line carries two scores, points and passed cases, then the failures in one of three forms:
 * the file-level reason, one shared reason when every case failed alike, or each failed case in
 * turn. Names and reasons pass through EscapedText, except an unreadable file's reason, which
 * arrives already built.
 */
#include "batch/grade_report.h"

#include <algorithm>

#include "core/text/file_name_text.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"

namespace pelmora::batch {
namespace {

// JSON's score counts cases, as it always has; the reports that people read
// give the points (得点) and the cases passed (合格ケース), each named.
std::string Score(const FileGrade& grade) {
  return std::to_string(grade.Passed()) + '/' + std::to_string(grade.Cases.size());
}

std::string PointsScore(const FileGrade& grade) {
  return std::to_string(grade.Points()) + '/' + std::to_string(grade.MaxPoints());
}

// True for an empty list as well; the caller asks only when there are at least two cases, so
// front() is never read on an empty vector.
bool SameReason(const std::vector<CaseResult>& cases) {
  return std::all_of(cases.begin(), cases.end(),
                     [&](const CaseResult& c) { return c.Reason == cases.front().Reason; });
}

}  // namespace

void WritePlainGrade(std::ostream& out, std::string_view fileName, const FileGrade& grade) {
  out << ShownFileName(fileName) << "  得点 " << PointsScore(grade) << "  合格ケース "
      << Score(grade);
  if (!grade.Reason.empty()) {
    // An unreadable file's reason was built for people by the caller.
    out << "  "
        << (grade.Outcome == GradeOutcome::Unreadable ? grade.Reason : EscapedText(grade.Reason));
    // A located assembly error adds its line's name and text after the reason.
    if (grade.Error) {
      out << "（" << SourceLineName(grade.Error->Line) << ": "
          << EscapedText(Utf16ToUtf8(grade.Error->LineText)) << "）";
    }
  } else if (grade.Passed() == 0 && grade.Cases.size() > 1 && SameReason(grade.Cases)) {
    // Reached only when no case passed, there are at least two cases and every reason matches;
    // with a single case its name is given by the branch below instead.
    out << "  全ケース: " << EscapedText(grade.Cases.front().Reason);
  } else {
    // The first failure follows two spaces and each later one a bar, e.g. "  a: r1 | b: r2"; when
    // every case passed, nothing is added.
    const char* separator = "  ";
    for (const CaseResult& result : grade.Cases) {
      if (result.Pass) continue;
      out << separator << EscapedText(result.Name) << ": " << EscapedText(result.Reason);
      separator = " | ";
    }
  }
  out << '\n';
}

void WritePlainSummary(std::ostream& out, const Assignment& assignment, const ClassSummary& tally) {
  // An untitled assignment is headed クラス.
  out << (assignment.Title.empty() ? "クラス" : EscapedText(assignment.Title)) << ": "
      << tally.Files << " ファイル、全ケース合格 " << tally.FilesPassed << " ファイル";
  if (tally.AssemblyErrors != 0)
    out << "、アセンブルエラー " << tally.AssemblyErrors << " ファイル";
  if (tally.Unreadable != 0) out << "、読めない " << tally.Unreadable << " ファイル";
  out << "、合格ケース " << tally.CasesPassed << '/' << tally.Cases << '\n';
  for (std::size_t i = 0; i < assignment.Cases.size(); ++i) {
    // CasePasses may be shorter than the assignment's case list; a missing count reads as 0, so
    // every case still gets its line.
    const std::size_t passed = i < tally.CasePasses.size() ? tally.CasePasses[i] : 0;
    out << "  " << EscapedText(assignment.Cases[i].Name) << ": " << passed << '/' << tally.Files
        << " ファイル合格\n";
  }
}

}  // namespace pelmora::batch
