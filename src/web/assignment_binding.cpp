/*
 * Turns the core's assignment view and an assignment file into the plain JavaScript objects the
 * page's 課題 view draws, and registers AssignmentFile with embind. An AssignmentFile parses its
 * bytes once, when it is constructed. A parse failure is kept as a UTF-16 message rather than
 * thrown, so the page reads error() to tell whether title(), caseNames() and grade() describe a
 * parsed assignment. Grade assembles the pane's text and runs every case, pairing each result with
 * the assignment's case at the same index.
 */
#include "web/assignment_binding.h"

#include <cstddef>

#include "core/files/source_file.h"
#include "core/grading/case_grading.h"
#include "core/text/unicode_text.h"

namespace pelmora::web {
namespace {

// The 課題 view's columns, as the page names them.
constexpr const char* kCaseColumnNames[] = {"case",   "sets",   "expects",
                                            "points", "result", "reason"};

}  // namespace

val AssignmentViewObject(const AssignmentView& view) {
  val rows = val::array();
  // The loop counts rows by index rather than walking them, because canLoad is asked of the view
  // by the row's index k.
  for (std::size_t k = 0; k < view.Rows().size(); ++k) {
    const AssignmentRow& row = view.Rows()[k];
    rows.call<void>("push", ObjectOf({
                                {"name", ToJs(row.Name)},
                                {"sets", ToJs(row.Sets)},
                                {"expects", ToJs(row.Expects)},
                                {"points", ToJs(row.Points)},
                                {"toolTip", ToJs(row.ToolTip)},
                                {"result", ToJs(row.Result)},
                                {"reason", ToJs(row.Reason)},
                                {"pass", ToJs(row.Pass)},
                                {"canLoad", ToJs(view.CanLoad(k))},
                            }));
  }
  return ObjectOf({
      {"caption", ToJs(view.Caption())},
      {"title", ToJs(view.Title())},
      {"description", ToJs(view.Description())},
      {"columns", ArrayOf(view.Columns(),
                          [](CaseColumn column) {
                            // A column's enum value indexes kCaseColumnNames, so CaseColumn's
                            // order must match the six names, 0 through 5.
                            return ToJs(kCaseColumnNames[static_cast<std::size_t>(column)]);
                          })},
      {"headings", ArrayOf(view.Headings())},
      {"rows", rows},
      {"summary", ToJs(view.Summary())},
      {"problem", ToJs(view.Problem())},
      {"problemLine", ToJs(view.ProblemLine())},
  });
}

// Only AssignmentError is caught here. On that error, assignment_ stays default-constructed and
// error_ holds the reader's message; any other exception reaches the caller.
AssignmentFile::AssignmentFile(const val& bytes, const std::u16string& fileName) {
  const std::string text = Bytes(bytes);
  try {
    assignment_ = ParseAssignment(text, Utf16ToUtf8(fileName));
  } catch (const AssignmentError& error) {
    error_ = Utf8ToUtf16(error.what());
  }
}

std::u16string AssignmentFile::Title() const { return Utf8ToUtf16(assignment_.Title); }
std::u16string AssignmentFile::Description() const { return Utf8ToUtf16(assignment_.Description); }

val AssignmentFile::CaseNames() const {
  return ArrayOf(assignment_.Cases,
                 [](const AssignmentCase& entry) { return ToJs(Utf8ToUtf16(entry.Name)); });
}

val AssignmentFile::Grade(const std::u16string& paneText) const {
  // The pane's text is first turned into file text, the form GradeProgramText reads.
  const FileGrade grade = GradeProgramText(FileTextOfPaneText(paneText), assignment_);
  val cases = val::array();
  // Cases.at(k) pairs each result with the assignment's case at the same index, so grade.Cases
  // must follow the assignment's order. at() throws if there are more results than cases.
  for (std::size_t k = 0; k < grade.Cases.size(); ++k) {
    const CaseResult& result = grade.Cases[k];
    cases.call<void>(
        "push", ObjectOf({
                    {"name", ToJs(Utf8ToUtf16(result.Name))},
                    {"pass", ToJs(result.Pass)},
                    {"verdict", ToJs(Utf8ToUtf16(CaseVerdictText(result.Pass)))},
                    {"reason", ToJs(Utf8ToUtf16(CaseReasonText(result, assignment_.Cases.at(k))))},
                }));
  }
  // errorLine and lineText are null together when grade.Error is empty, and are both set when the
  // assembler refused a line.
  return ObjectOf({
      {"status", ToJs(grade.Status)},
      {"errorLine", grade.Error ? ToJs(static_cast<std::size_t>(grade.Error->Line)) : val::null()},
      {"lineText", grade.Error ? ToJs(grade.Error->LineText) : val::null()},
      {"cases", cases},
  });
}

}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_assignment) {
  using pelmora::web::AssignmentFile;
  emscripten::class_<AssignmentFile>("AssignmentFile")
      .constructor<const emscripten::val&, const std::u16string&>()
      .function("error", &AssignmentFile::Error)
      .function("title", &AssignmentFile::Title)
      .function("description", &AssignmentFile::Description)
      .function("caseNames", &AssignmentFile::CaseNames)
      .function("grade", &AssignmentFile::Grade);
}
