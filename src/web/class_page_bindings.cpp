// The class page's view of the core: an assignment, the class graded
// against it file by file, and what the class gives (the summary, the
// similar files, the feedback, the CSV and the JSON), bound with embind for
// the grading worker. Texts cross as UTF-16, a file's bytes and the
// records as Uint8Array; every rule stays in the core.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/classwork/graded_class.h"
#include "core/classwork/program_files.h"
#include "core/classwork/workbook_parts.h"
#include "core/classwork/zip_entry_name.h"
#include "core/files/file_bytes.h"
#include "core/files/source_file.h"
#include "core/grading/assignment.h"
#include "core/session/assignment_view.h"
#include "core/text/narrow_text.h"
#include "core/text/unicode_text.h"
#include "web/convert.h"

namespace pelmora::web {
namespace {

val ByteArray(const std::string& bytes) {
  const val view = val(emscripten::typed_memory_view(
      bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
  return val::global("Uint8Array").new_(view);
}

val Utf16Of(const std::string& utf8) { return val(Utf8ToUtf16(utf8)); }

// {path, points, maxPoints, passed, cases, outcome, problem,
//  cases: [{name, pass, verdict, reason}]}
val FileRow(const ClassFile& file, const Assignment& assignment) {
  const FileGrade& grade = file.Grade;
  val cases = val::array();
  for (std::size_t k = 0; k < grade.Cases.size(); ++k) {
    const CaseResult& result = grade.Cases[k];
    val entry = val::object();
    entry.set("name", Utf16Of(result.Name));
    entry.set("pass", val(result.Pass));
    entry.set("verdict", Utf16Of(std::string(CaseVerdictText(result.Pass))));
    entry.set("reason", Utf16Of(result.Pass ? std::string()
                                            : CaseReasonText(result, assignment.Cases.at(k))));
    cases.call<void>("push", entry);
  }
  val row = val::object();
  row.set("path", Utf16Of(file.Path));
  row.set("points", val(static_cast<double>(grade.Points())));
  row.set("maxPoints", val(static_cast<double>(grade.MaxPoints())));
  row.set("passed", val(static_cast<double>(grade.Passed())));
  row.set("outcome", Utf16Of(std::string(GradeOutcomeName(grade.Outcome))));
  row.set("problem", Utf16Of(grade.Reason));
  row.set("cases", cases);
  return row;
}

// An assignment read from a file and the class graded against it.
class ClassGrading {
 public:
  ClassGrading(const val& bytes, const std::u16string& fileName) {
    try {
      Assignment assignment = ParseAssignment(Bytes(bytes), Utf16ToUtf8(fileName));
      view_ = std::make_unique<AssignmentView>(assignment);
      class_ = std::make_unique<GradedClass>(std::move(assignment));
    } catch (const AssignmentError& error) {
      error_ = Utf8ToUtf16(error.what());
    }
  }

  // The reader's message (with the file, line and column) when the file
  // cannot be used; empty otherwise.
  std::u16string Error() const { return error_; }

  // {caption, title, description, headings, cases: [{name, cells, toolTip}]}:
  // the 課題 view's columns that describe a case (its name, the words set,
  // the values expected, the points).
  val Describe() const {
    val object = val::object();
    if (!view_) return val::null();
    object.set("caption", val(view_->Caption()));
    object.set("title", val(view_->Title()));
    object.set("description", val(view_->Description()));
    // The columns that describe a case, before those of a result.
    std::vector<std::size_t> shown;
    val headings = val::array();
    const std::vector<WideText> titles = view_->Headings();
    for (std::size_t k = 0; k < view_->Columns().size(); ++k) {
      if (view_->Columns()[k] >= CaseColumn::Result) continue;
      shown.push_back(static_cast<std::size_t>(view_->Columns()[k]));
      headings.call<void>("push", val(titles[k]));
    }
    object.set("headings", headings);
    val cases = val::array();
    for (std::size_t row = 0; row < view_->Rows().size(); ++row) {
      val cells = val::array();
      for (const std::size_t column : shown) {
        cells.call<void>("push", val(view_->Text(row, static_cast<CaseColumn>(column))));
      }
      val entry = val::object();
      entry.set("name", val(view_->Rows()[row].Name));
      entry.set("cells", cells);
      entry.set("toolTip", val(view_->Rows()[row].ToolTip));
      cases.call<void>("push", entry);
    }
    object.set("cases", cases);
    return object;
  }

  // Why the file cannot be a model solution (to follow its name), or empty.
  std::u16string AddModel(const std::u16string& path, const val& bytes) {
    return Utf8ToUtf16(class_->AddModel(Utf16ToUtf8(path), DecodeSourceFile(Bytes(bytes))));
  }

  // A file graded as pelmora-run grades it; a file over the size that
  // pelmora-run reads is refused with its reason.
  val Grade(const std::u16string& path, const val& bytes) {
    const std::string name = Utf16ToUtf8(path);
    if (bytes["length"].as<double>() > static_cast<double>(kMaxFileBytes)) {
      return FileRow(class_->AddUnreadable(name, OpenErrorMessage(name, EFBIG)),
                     class_->GetAssignment());
    }
    return FileRow(class_->Grade(name, DecodeSourceFile(Bytes(bytes))), class_->GetAssignment());
  }

  val AddUnreadable(const std::u16string& path, const std::u16string& reason) {
    return FileRow(class_->AddUnreadable(Utf16ToUtf8(path), Utf16ToUtf8(reason)),
                   class_->GetAssignment());
  }

  void SortFilesByPath() { class_->SortFilesByPath(); }

  val Rows() const {
    val rows = val::array();
    for (const ClassFile& file : class_->Files()) {
      rows.call<void>("push", FileRow(file, class_->GetAssignment()));
    }
    return rows;
  }

  // {files, filesPassed, assemblyErrors, unreadable, cases: [{name, passed}]}
  val Summary() const {
    const ClassSummary summary = class_->Summary();
    val object = val::object();
    object.set("files", val(static_cast<double>(summary.Files)));
    object.set("filesPassed", val(static_cast<double>(summary.FilesPassed)));
    object.set("assemblyErrors", val(static_cast<double>(summary.AssemblyErrors)));
    object.set("unreadable", val(static_cast<double>(summary.Unreadable)));
    val cases = val::array();
    const std::vector<AssignmentCase>& entries = class_->GetAssignment().Cases;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      val entry = val::object();
      entry.set("name", Utf16Of(entries[k].Name));
      entry.set(
          "passed",
          val(static_cast<double>(k < summary.CasePasses.size() ? summary.CasePasses[k] : 0)));
      cases.call<void>("push", entry);
    }
    object.set("cases", cases);
    return object;
  }

  // [{kind: "source"|"image"|"model", reason, files: [index], model: path or null}]
  val SimilarGroups() const {
    static constexpr const char* kKinds[] = {"source", "image", "model"};
    val groups = val::array();
    const std::vector<ClassModel>& models = class_->Models();
    for (const SimilarGroup& group : class_->SimilarGroups()) {
      val files = val::array();
      for (const std::size_t index : group.Files)
        files.call<void>("push", val(static_cast<double>(index)));
      val entry = val::object();
      entry.set("kind", val(std::string(kKinds[static_cast<int>(group.Kind)])));
      entry.set("reason", Utf16Of(std::string(SimilarKindText(group.Kind))));
      entry.set("files", files);
      entry.set("model", group.Model ? Utf16Of(models.at(*group.Model).Path) : val::null());
      groups.call<void>("push", entry);
    }
    return groups;
  }

  // [{name, bytes}] in the files' order.
  val Feedback() const {
    const std::vector<std::string> names = class_->FeedbackNames();
    val files = val::array();
    for (std::size_t k = 0; k < names.size(); ++k) {
      val entry = val::object();
      entry.set("name", Utf16Of(names[k]));
      entry.set("bytes", ByteArray(class_->Feedback(k)));
      files.call<void>("push", entry);
    }
    return files;
  }

  // The spreadsheet's parts, with the similar-file sheet, as [{name, bytes}],
  // or null for a class larger than a sheet holds.
  val WorkbookParts() const {
    const std::optional<std::vector<WorkbookPart>> parts =
        WriteWorkbookParts(class_->DescribeWorkbook(true));
    if (!parts) return val::null();
    val list = val::array();
    for (const WorkbookPart& part : *parts) {
      val entry = val::object();
      entry.set("name", Utf16Of(part.Name));
      entry.set("bytes", ByteArray(part.Bytes));
      list.call<void>("push", entry);
    }
    return list;
  }

  val Csv() const { return ByteArray(class_->Csv()); }
  val Json() const { return ByteArray(class_->Json()); }

 private:
  std::u16string error_;
  std::unique_ptr<AssignmentView> view_;
  std::unique_ptr<GradedClass> class_;
};

// The reason of a file that could not be read, as pelmora-run words it:
// the page's own reason (a zip's entry), or, when it is empty, the system's
// for a read that failed, or for a file too large when tooLarge is true.
std::u16string ReadFailure(const std::u16string& path, const std::u16string& reason,
                           bool tooLarge) {
  const std::string name = Utf16ToUtf8(path);
  if (!reason.empty())
    return Utf8ToUtf16(FileErrorMessage(name, "開けません", Utf16ToUtf8(reason)));
  return Utf8ToUtf16(OpenErrorMessage(name, tooLarge ? EFBIG : EIO));
}

bool IsProgramPath(const std::u16string& path) { return IsProgramFileName(Utf16ToUtf8(path)); }

// Whether a path lies in a folder that a class passes over (a hidden one,
// __MACOSX).
bool IsPassedOverPath(const std::u16string& path) {
  const std::string text = Utf16ToUtf8(path);
  std::size_t begin = 0;
  for (std::size_t end = text.find('/'); end != std::string::npos; end = text.find('/', begin)) {
    if (IsPassedOverFolderName(std::string_view(text).substr(begin, end - begin))) return true;
    begin = end + 1;
  }
  return false;
}

// The paths in path order, as indexes into the list given.
val PathOrder(const val& paths) {
  const std::vector<std::u16string> given = emscripten::vecFromJSArray<std::u16string>(paths);
  std::vector<std::size_t> order(given.size());
  std::vector<std::string> utf8;
  for (std::size_t k = 0; k < given.size(); ++k) {
    order[k] = k;
    utf8.push_back(Utf16ToUtf8(given[k]));
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return PathBefore(utf8[a], utf8[b]); });
  val result = val::array();
  for (const std::size_t k : order) result.call<void>("push", val(static_cast<double>(k)));
  return result;
}

// A zip entry as the class takes it: {path, use: "program", "not-program",
// "folder", "passed-over" or "refused"}, its name decoded by the core's rule.
val ZipEntry(const val& bytes, bool utf8Flag) {
  static constexpr const char* kUses[] = {"program", "not-program", "folder", "passed-over",
                                          "refused"};
  const ZipEntryPath entry = ClassZipEntry(DecodeZipEntryName(Bytes(bytes), utf8Flag));
  val object = val::object();
  object.set("path", Utf16Of(entry.Path));
  object.set("use", val(std::string(kUses[static_cast<int>(entry.Use)])));
  return object;
}

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_class) {
  using namespace pelmora::web;
  emscripten::class_<ClassGrading>("ClassGrading")
      .constructor<const emscripten::val&, const std::u16string&>()
      .function("error", &ClassGrading::Error)
      .function("describe", &ClassGrading::Describe)
      .function("addModel", &ClassGrading::AddModel)
      .function("grade", &ClassGrading::Grade)
      .function("addUnreadable", &ClassGrading::AddUnreadable)
      .function("sortFilesByPath", &ClassGrading::SortFilesByPath)
      .function("rows", &ClassGrading::Rows)
      .function("summary", &ClassGrading::Summary)
      .function("similarGroups", &ClassGrading::SimilarGroups)
      .function("feedback", &ClassGrading::Feedback)
      .function("workbookParts", &ClassGrading::WorkbookParts)
      .function("csv", &ClassGrading::Csv)
      .function("json", &ClassGrading::Json);
  emscripten::function("readFailure", &ReadFailure);
  emscripten::constant("maxFileBytes", static_cast<double>(pelmora::kMaxFileBytes));
  emscripten::function("isProgramPath", &IsProgramPath);
  emscripten::function("isPassedOverPath", &IsPassedOverPath);
  emscripten::function("pathOrder", &PathOrder);
  emscripten::function("zipEntry", &ZipEntry);
}
