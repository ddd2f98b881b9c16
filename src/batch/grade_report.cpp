#include "batch/grade_report.h"

#include <algorithm>

#include "batch/json_report.h"
#include "batch/json_string.h"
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

std::string_view ComparisonKindName(ComparisonKind kind) {
  switch (kind) {
    case ComparisonKind::Word:
      return "word";
    case ComparisonKind::Accumulator:
      return "accumulator";
    case ComparisonKind::ProgramCounter:
      return "programCounter";
    case ComparisonKind::Instructions:
      return "instructions";
  }
  return "unknown";
}

void WriteJsonComparison(std::ostream& out, const Comparison& comparison) {
  out << "{\"kind\":" << JsonString(ComparisonKindName(comparison.Kind));
  if (comparison.Kind == ComparisonKind::Word) {
    out << ",\"name\":" << JsonString(comparison.Name) << ",\"address\":" << *comparison.Address;
  }
  out << (comparison.Kind == ComparisonKind::Instructions ? ",\"atMost\":" : ",\"expected\":")
      << comparison.Expected << ",\"actual\":" << comparison.Actual
      << ",\"pass\":" << (comparison.Pass ? "true" : "false") << '}';
}

void WriteJsonCase(std::ostream& out, const CaseResult& result) {
  out << "{\"name\":" << JsonString(result.Name) << ",\"pass\":" << (result.Pass ? "true" : "false")
      << ",\"reason\":" << JsonString(result.Reason)
      << ",\"outcome\":" << (result.Outcome ? JsonString(OutcomeName(*result.Outcome)) : "null")
      << ",\"expectedOutcome\":" << JsonString(OutcomeName(result.ExpectedOutcome))
      << ",\"status\":" << JsonString(Utf16ToUtf8(result.Status))
      << ",\"instructions\":" << result.Instructions << ",\"compared\":[";
  for (std::size_t i = 0; i < result.Compared.size(); ++i) {
    if (i != 0) out << ',';
    WriteJsonComparison(out, result.Compared[i]);
  }
  out << "]}";
}

// RFC 4180 quoting. A field that a spreadsheet would take for a formula (a
// student's label or file name can begin with "="; a spreadsheet also drops
// a leading tab or CR and reads what follows) is kept as text behind an
// apostrophe.
std::string CsvField(std::string_view text) {
  std::string field(text);
  if (!field.empty() &&
      std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos) {
    field.insert(0, 1, '\'');
  }
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::uint64_t MaxPoints(const Assignment& assignment) {
  std::uint64_t points = 0;
  for (const AssignmentCase& entry : assignment.Cases) points += entry.Points;
  return points;
}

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
    if (grade.Error) {
      out << "（" << SourceLineName(grade.Error->Line) << ": "
          << EscapedText(Utf16ToUtf8(grade.Error->LineText)) << "）";
    }
  } else if (grade.Passed() == 0 && grade.Cases.size() > 1 && SameReason(grade.Cases)) {
    out << "  全ケース: " << EscapedText(grade.Cases.front().Reason);
  } else {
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
  out << (assignment.Title.empty() ? "クラス" : EscapedText(assignment.Title)) << ": "
      << tally.Files << " ファイル、全ケース合格 " << tally.FilesPassed << " ファイル";
  if (tally.AssemblyErrors != 0)
    out << "、アセンブルエラー " << tally.AssemblyErrors << " ファイル";
  if (tally.Unreadable != 0) out << "、読めない " << tally.Unreadable << " ファイル";
  out << "、合格ケース " << tally.CasesPassed << '/' << tally.Cases << '\n';
  for (std::size_t i = 0; i < assignment.Cases.size(); ++i) {
    const std::size_t passed = i < tally.CasePasses.size() ? tally.CasePasses[i] : 0;
    out << "  " << EscapedText(assignment.Cases[i].Name) << ": " << passed << '/' << tally.Files
        << " ファイル合格\n";
  }
}

void WriteJsonGrade(std::ostream& out, std::string_view fileName, const FileGrade& grade) {
  out << "{\"file\":" << JsonString(FileNameText(fileName))
      << ",\"outcome\":" << JsonString(GradeOutcomeName(grade.Outcome))
      << ",\"score\":" << JsonString(Score(grade)) << ",\"passed\":" << grade.Passed()
      << ",\"cases\":" << grade.Cases.size() << ",\"points\":" << grade.Points()
      << ",\"maxPoints\":" << grade.MaxPoints() << ",\"reason\":" << JsonString(grade.Reason)
      << ",\"status\":" << JsonString(Utf16ToUtf8(grade.Status))
      << ",\"error\":" << JsonAssemblyError(grade.Error)
      << ",\"labels\":" << JsonLabels(grade.Labels);
  if (grade.Words != 32) out << ",\"words\":" << grade.Words;
  out << ",\"results\":[";
  for (std::size_t i = 0; i < grade.Cases.size(); ++i) {
    if (i != 0) out << ',';
    WriteJsonCase(out, grade.Cases[i]);
  }
  out << "]}\n";
}

// The points of the cases passed and the count of those cases, with their
// most in the header: a spreadsheet reads a field such as 3/4 as a date.
void WriteCsvHeader(std::ostream& out, const Assignment& assignment) {
  out << "\xEF\xBB\xBF"
      << "file," << CsvField("points (/" + std::to_string(MaxPoints(assignment)) + ")") << ','
      << CsvField("cases passed (/" + std::to_string(assignment.Cases.size()) + ")");
  for (const AssignmentCase& entry : assignment.Cases) out << ',' << CsvField(entry.Name);
  out << "\r\n";
}

void WriteCsvGrade(std::ostream& out, std::string_view fileName, const FileGrade& grade) {
  out << CsvField(FileNameText(fileName)) << ',' << grade.Points() << ',' << grade.Passed();
  for (const CaseResult& result : grade.Cases) {
    out << ',' << CsvField(result.Pass ? "pass" : result.Reason);
  }
  out << "\r\n";
}

}  // namespace pelmora::batch
