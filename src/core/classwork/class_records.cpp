/*
 * Turns grades into CSV rows and JSON objects for scripts. CsvHeader opens the CSV and CsvRow adds
 * one line per file, each field through CsvField. JsonGradeRecord writes one JSON object per file,
 * built from JsonCase, JsonComparison, JsonLabels and JsonAssemblyError. Every JSON string goes
 * through JsonString, and UTF-16 texts are converted to UTF-8 first.
 */
#include "core/classwork/class_records.h"

#include "core/grading/label_list.h"
#include "core/text/file_name_text.h"
#include "core/text/json_string.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

// Each enumerator has a name; "unknown" is reached only by a value outside them.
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

// A Word comparison adds its name and address and dereferences Address, so it needs one. An
// Instructions comparison writes Expected under "atMost"; the others write it under "expected".
std::string JsonComparison(const Comparison& comparison) {
  std::string json = "{\"kind\":" + JsonString(ComparisonKindName(comparison.Kind));
  if (comparison.Kind == ComparisonKind::Word) {
    json += ",\"name\":" + JsonString(comparison.Name) +
            ",\"address\":" + std::to_string(*comparison.Address);
  }
  json += (comparison.Kind == ComparisonKind::Instructions ? ",\"atMost\":" : ",\"expected\":") +
          std::to_string(comparison.Expected) + ",\"actual\":" + std::to_string(comparison.Actual) +
          ",\"pass\":" + (comparison.Pass ? "true" : "false") + '}';
  return json;
}

// "outcome" is null when the case has none; the compared values follow in order, comma-separated.
std::string JsonCase(const CaseResult& result) {
  std::string json =
      "{\"name\":" + JsonString(result.Name) + ",\"pass\":" + (result.Pass ? "true" : "false") +
      ",\"reason\":" + JsonString(result.Reason) +
      ",\"outcome\":" + (result.Outcome ? JsonString(OutcomeName(*result.Outcome)) : "null") +
      ",\"expectedOutcome\":" + JsonString(OutcomeName(result.ExpectedOutcome)) +
      ",\"status\":" + JsonString(Utf16ToUtf8(result.Status)) +
      ",\"instructions\":" + std::to_string(result.Instructions) + ",\"compared\":[";
  for (std::size_t i = 0; i < result.Compared.size(); ++i) {
    if (i != 0) json += ',';
    json += JsonComparison(result.Compared[i]);
  }
  return json + "]}";
}

// Adds up the points of every case; an assignment with no cases gives 0.
std::uint64_t MaxPoints(const Assignment& assignment) {
  std::uint64_t points = 0;
  for (const AssignmentCase& entry : assignment.Cases) points += entry.Points;
  return points;
}

}  // namespace

// The apostrophe goes in before quoting, so a quoted field keeps it. For example, -1 gives '-1,
// a,b gives "a,b", and say "x" gives "say ""x""". An empty text stays empty.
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

// The most points and the count of cases in the header: a spreadsheet reads
// a field such as 3/4 as a date.
std::string CsvHeader(const Assignment& assignment) {
  // These bytes are the UTF-8 byte order mark.
  std::string header = "\xEF\xBB\xBF";
  // With cases of 3 and 4 points and two cases, the header begins: file,points (/7),cases passed
  // (/2).
  header += "file," + CsvField("points (/" + std::to_string(MaxPoints(assignment)) + ")") + ',' +
            CsvField("cases passed (/" + std::to_string(assignment.Cases.size()) + ")");
  for (const AssignmentCase& entry : assignment.Cases) header += ',' + CsvField(entry.Name);
  return header + "\r\n";
}

// A passed case writes "pass" and a failed one writes its reason. The case columns follow
// grade.Cases in order.
std::string CsvRow(std::string_view fileName, const FileGrade& grade) {
  std::string row = CsvField(FileNameText(fileName)) + ',' + std::to_string(grade.Points()) + ',' +
                    std::to_string(grade.Passed());
  for (const CaseResult& result : grade.Cases) {
    row += ',' + CsvField(result.Pass ? "pass" : result.Reason);
  }
  return row + "\r\n";
}

// "score" and "passed" both count passed cases, while "points" sums their points. Each record ends
// in a line feed, so the output holds one object per line.
std::string JsonGradeRecord(std::string_view fileName, const FileGrade& grade) {
  std::string json =
      "{\"file\":" + JsonString(FileNameText(fileName)) +
      ",\"outcome\":" + JsonString(GradeOutcomeName(grade.Outcome)) + ",\"score\":" +
      JsonString(std::to_string(grade.Passed()) + '/' + std::to_string(grade.Cases.size())) +
      ",\"passed\":" + std::to_string(grade.Passed()) +
      ",\"cases\":" + std::to_string(grade.Cases.size()) +
      ",\"points\":" + std::to_string(grade.Points()) +
      ",\"maxPoints\":" + std::to_string(grade.MaxPoints()) +
      ",\"reason\":" + JsonString(grade.Reason) +
      ",\"status\":" + JsonString(Utf16ToUtf8(grade.Status)) +
      ",\"error\":" + JsonAssemblyError(grade.Error) + ",\"labels\":" + JsonLabels(grade.Labels);
  // "words" is written only when it differs from 32.
  if (grade.Words != 32) json += ",\"words\":" + std::to_string(grade.Words);
  json += ",\"results\":[";
  for (std::size_t i = 0; i < grade.Cases.size(); ++i) {
    if (i != 0) json += ',';
    json += JsonCase(grade.Cases[i]);
  }
  return json + "]}\n";
}

std::string JsonLabels(const LabelTable& labels) {
  std::string json = "{";
  for (const LabelEntry& entry : LabelsByAddress(labels)) {
    // Since the text opens with "{", a size above 1 means an entry is already written and needs a
    // comma.
    if (json.size() > 1) json += ',';
    json += JsonString(entry.Name) + ':' + std::to_string(entry.Address);
  }
  return json + '}';
}

// "line" is the zero-based index and "lineNumber" adds one, so index 4 gives 5.
std::string JsonAssemblyError(const std::optional<AssemblyError>& error) {
  if (!error) return "null";
  return "{\"line\":" + std::to_string(error->Line) +
         ",\"lineNumber\":" + std::to_string(error->Line + 1) +
         ",\"text\":" + JsonString(Utf16ToUtf8(error->LineText)) + ",\"missingLabel\":" +
         (error->MissingLabel ? JsonString(Utf16ToUtf8(*error->MissingLabel)) : "null") + '}';
}

}  // namespace pelmora
