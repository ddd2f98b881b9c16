// The class page's view of the core, in a script of its own
// (pelmora-class-core.js, createPelmoraClassCore): a class graded against
// one assignment, with its results, similar files, feedback, records and
// spreadsheet parts, and the rules for the names of the students' files and
// of a zip's entries, bound with embind. Texts cross as UTF-16, file bytes
// and the downloads' bytes as Uint8Array; every rule stays in the core.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "core/classwork/class_workbook.h"
#include "core/classwork/graded_class.h"
#include "core/classwork/program_files.h"
#include "core/classwork/workbook_parts.h"
#include "core/classwork/zip_entry_name.h"
#include "core/files/file_bytes.h"
#include "core/files/source_file.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"
#include "core/messages.h"
#include "core/session/assignment_view.h"
#include "core/text/file_name_text.h"
#include "core/text/unicode_text.h"
#include "web/convert.h"

namespace pelmora::web {
namespace {

// A copy in a new Uint8Array, since a view into the module's memory ends
// with the string.
val ByteArray(const std::string& bytes) {
  return val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(),
                                          reinterpret_cast<const unsigned char*>(bytes.data())));
}

// The core's UTF-8 texts as the page's strings.
val Utf8(std::string_view text) { return val(Utf8ToUtf16(text)); }

// A path from the page: UTF-8, as pelmora-run's paths are its arguments'
// bytes.
std::string PathOf(const std::u16string& path) { return Utf16ToUtf8(path); }

std::string_view OutcomeName(const FileGrade& grade) { return GradeOutcomeName(grade.Outcome); }

// {path, name, outcome, result, problem (why no case could run, or empty),
//  status, points, maxPoints, passed, cases: [{name, pass, verdict, reason, hintedReason, points}]}
val FileRow(const ClassFile& file, const Assignment& assignment) {
  const FileGrade& grade = file.Grade;
  val cases = val::array();
  for (std::size_t k = 0; k < grade.Cases.size(); ++k) {
    const CaseResult& result = grade.Cases[k];
    val entry = val::object();
    entry.set("name", Utf8(result.Name));
    entry.set("pass", val(result.Pass));
    entry.set("verdict", Utf8(CaseVerdictText(result.Pass)));
    entry.set("reason", Utf8(result.Reason));
    entry.set("hintedReason", k < assignment.Cases.size()
                                  ? Utf8(CaseReasonText(result, assignment.Cases[k]))
                                  : Utf8(result.Reason));
    entry.set("points", val(static_cast<double>(result.Points)));
    cases.call<void>("push", entry);
  }
  val row = val::object();
  row.set("path", Utf8(file.Path));
  row.set("name", Utf8(FileNameText(file.Path)));
  row.set("outcome", Utf8(OutcomeName(grade)));
  row.set("result", Utf8(FileResultText(grade)));
  row.set("problem", Utf8(grade.Reason));
  row.set("status", val(grade.Status));
  row.set("points", val(static_cast<double>(grade.Points())));
  row.set("maxPoints", val(static_cast<double>(grade.MaxPoints())));
  row.set("passed", val(static_cast<double>(grade.Passed())));
  row.set("cases", cases);
  return row;
}

std::string_view KindName(SimilarKind kind) {
  switch (kind) {
    case SimilarKind::Source:
      return "source";
    case SimilarKind::Image:
      return "image";
    case SimilarKind::Model:
      return "model";
  }
  return "source";
}

// A class graded against one assignment file, as pelmora-run --assignment
// grades it: the file's text in (UTF-8 TOML) and its name, as the reader
// names it in its messages ("name:line:column: …").
class PageGradedClass {
 public:
  PageGradedClass(const val& bytes, const std::u16string& fileName) : graded_(Assignment{}) {
    try {
      graded_ = GradedClass(ParseAssignment(Bytes(bytes), PathOf(fileName)));
    } catch (const AssignmentError& error) {
      error_ = Utf8ToUtf16(error.what());
    }
  }

  // Empty when the assignment can be used; else pelmora-run's message.
  std::u16string Error() const { return error_; }

  // {title, description, models: [paths], cases: [{name, points}]}
  val AssignmentInfo() const {
    const Assignment& assignment = graded_.GetAssignment();
    val cases = val::array();
    for (const AssignmentCase& entry : assignment.Cases) {
      val item = val::object();
      item.set("name", Utf8(entry.Name));
      item.set("points", val(static_cast<double>(entry.Points)));
      cases.call<void>("push", item);
    }
    return ObjectOf({{"title", Utf8(assignment.Title)},
                     {"description", Utf8(assignment.Description)},
                     {"models", ArrayOf(assignment.Models, Utf8)},
                     {"cases", cases}});
  }

  // {caption, title, description, headings, cases: [{name, cells, toolTip}]}:
  // the 課題 view's columns that describe a case (its name, the words set,
  // the values expected, the points), before those of a result.
  val Describe() const {
    if (!error_.empty()) return val::null();
    const AssignmentView view(graded_.GetAssignment());
    std::vector<CaseColumn> shown;
    val headings = val::array();
    const std::vector<WideText> titles = view.Headings();
    for (std::size_t k = 0; k < view.Columns().size(); ++k) {
      if (view.Columns()[k] >= CaseColumn::Result) continue;
      shown.push_back(view.Columns()[k]);
      headings.call<void>("push", val(titles[k]));
    }
    val cases = val::array();
    for (std::size_t row = 0; row < view.Rows().size(); ++row) {
      val cells = val::array();
      for (const CaseColumn column : shown) cells.call<void>("push", val(view.Text(row, column)));
      cases.call<void>("push", ObjectOf({{"name", val(view.Rows()[row].Name)},
                                         {"cells", cells},
                                         {"toolTip", val(view.Rows()[row].ToolTip)}}));
    }
    return ObjectOf({{"caption", val(view.Caption())},
                     {"title", val(view.Title())},
                     {"description", val(view.Description())},
                     {"headings", headings},
                     {"cases", cases}});
  }

  // A model solution from its file's bytes; returns why it cannot be one
  // ("模範解答「name」はアセンブルできません: …"), or an empty text.
  std::u16string AddModel(const std::u16string& path, const val& bytes) {
    const std::string name = PathOf(path);
    const std::string problem = graded_.AddModel(name, DecodeSourceFile(Bytes(bytes)));
    if (problem.empty()) return {};
    return Utf8ToUtf16(ModelProblemMessage(FileNameText(name), problem));
  }

  // A student's file graded from its bytes, decoded as pelmora-run reads a
  // file; one over the size that pelmora-run reads is unreadable with its
  // reason. Returns the file's row (FileRow).
  val GradeBytes(const std::u16string& path, const val& bytes) {
    const std::string name = PathOf(path);
    if (bytes["length"].as<double>() > static_cast<double>(kMaxFileBytes)) {
      return Row(graded_.AddUnreadable(name, OpenErrorMessage(FileNameText(name), EFBIG)));
    }
    return Row(graded_.Grade(name, DecodeSourceFile(Bytes(bytes))));
  }

  // A file's text already decoded, lines by LF or CR LF, as a UTF-8 file
  // with its mark would read.
  val GradeText(const std::u16string& path, const std::u16string& text) {
    const std::string bytes = "\xEF\xBB\xBF" + Utf16ToUtf8(text);
    return Row(graded_.Grade(PathOf(path), DecodeSourceFile(bytes)));
  }

  // A file that could not be read, with the page's reason.
  val AddUnreadable(const std::u16string& path, const std::u16string& reason) {
    return Row(graded_.AddUnreadable(PathOf(path), Utf16ToUtf8(reason)));
  }

  void SortFilesByPath() { graded_.SortFilesByPath(); }
  int FileCount() const { return static_cast<int>(graded_.Files().size()); }
  val File(int index) const { return Row(graded_.Files().at(static_cast<std::size_t>(index))); }
  val Files() const {
    return ArrayOf(graded_.Files(), [this](const ClassFile& file) { return Row(file); });
  }
  // The file's text as graded, lines by CR LF, or null when unreadable.
  val FileText(int index) const {
    const ClassFile& file = graded_.Files().at(static_cast<std::size_t>(index));
    return file.Text ? val(*file.Text) : val::null();
  }

  // {files, filesPassed, assemblyErrors, unreadable, casesPassed, cases,
  //  perCase: [{name, points, passed}]}
  val Summary() const {
    const ClassSummary summary = graded_.Summary();
    const Assignment& assignment = graded_.GetAssignment();
    val perCase = val::array();
    for (std::size_t c = 0; c < assignment.Cases.size(); ++c) {
      val item = val::object();
      item.set("name", Utf8(assignment.Cases[c].Name));
      item.set("points", val(static_cast<double>(assignment.Cases[c].Points)));
      item.set("passed",
               val(static_cast<double>(c < summary.CasePasses.size() ? summary.CasePasses[c] : 0)));
      perCase.call<void>("push", item);
    }
    val object = val::object();
    object.set("files", val(static_cast<double>(summary.Files)));
    object.set("filesPassed", val(static_cast<double>(summary.FilesPassed)));
    object.set("assemblyErrors", val(static_cast<double>(summary.AssemblyErrors)));
    object.set("unreadable", val(static_cast<double>(summary.Unreadable)));
    object.set("casesPassed", val(static_cast<double>(summary.CasesPassed)));
    object.set("cases", val(static_cast<double>(summary.Cases)));
    object.set("perCase", perCase);
    return object;
  }

  // {groups: [{kind: "source"|"image"|"model", reason, files: [indexes],
  //  paths: [paths], model: the model's path or null}], modelOf: for each
  //  file, the path of the model its memory equals, or null}
  val SimilarGroups() const {
    const std::vector<SimilarGroup> groups = graded_.SimilarGroups();
    const std::vector<std::string> models = graded_.ModelPaths();
    std::vector<std::optional<std::string>> modelOf(graded_.Files().size());
    val list = val::array();
    for (const SimilarGroup& group : groups) {
      val files = val::array();
      val paths = val::array();
      for (const std::size_t f : group.Files) {
        files.call<void>("push", val(static_cast<double>(f)));
        paths.call<void>("push", Utf8(graded_.Files()[f].Path));
        if (group.Model) modelOf[f] = models.at(*group.Model);
      }
      val item = val::object();
      item.set("kind", Utf8(KindName(group.Kind)));
      item.set("reason", Utf8(SimilarKindText(group.Kind)));
      item.set("files", files);
      item.set("paths", paths);
      item.set("model", group.Model ? Utf8(models.at(*group.Model)) : val::null());
      list.call<void>("push", item);
    }
    val marks = val::array();
    for (const auto& model : modelOf) marks.call<void>("push", model ? Utf8(*model) : val::null());
    val object = val::object();
    object.set("groups", list);
    object.set("modelOf", marks);
    return object;
  }

  // The feedback files' names, file by file, as pelmora-run --feedback
  // names them for the same paths, and each one's text and bytes.
  val FeedbackNames() const { return ArrayOf(graded_.FeedbackNames(), Utf8); }
  std::u16string FeedbackText(int index) const {
    return Utf8ToUtf16(graded_.Feedback(static_cast<std::size_t>(index)));
  }
  val FeedbackBytes(int index) const {
    return ByteArray(graded_.Feedback(static_cast<std::size_t>(index)));
  }

  // pelmora-run --csv's and --json's output for the class, as bytes.
  val Csv() const { return ByteArray(graded_.Csv()); }
  val Json() const { return ByteArray(graded_.Json()); }

  // The spreadsheet's parts, [{name, text}] with "[Content_Types].xml"
  // first, to be zipped under their names; with the similar files' sheet
  // when similar is true (pelmora-run --similar). null when a sheet would
  // hold more rows than a spreadsheet does.
  val WorkbookParts(bool similar) const {
    const auto parts = WriteWorkbookParts(graded_.DescribeWorkbook(similar));
    if (!parts) return val::null();
    val list = val::array();
    for (const WorkbookPart& part : *parts) {
      val item = val::object();
      item.set("name", Utf8(part.Name));
      item.set("text", Utf8(part.Bytes));
      list.call<void>("push", item);
    }
    return list;
  }

 private:
  val Row(const ClassFile& file) const { return FileRow(file, graded_.GetAssignment()); }

  GradedClass graded_;
  std::u16string error_;
};

std::u16string DecodeZipName(const val& bytes, bool utf8Flag) {
  return Utf8ToUtf16(DecodeZipEntryName(Bytes(bytes), utf8Flag));
}

std::string_view UseName(ZipEntryUse use) {
  switch (use) {
    case ZipEntryUse::Program:
      return "program";
    case ZipEntryUse::NotProgram:
      return "not-program";
    case ZipEntryUse::Folder:
      return "folder";
    case ZipEntryUse::PassedOver:
      return "passed-over";
    case ZipEntryUse::Refused:
      return "refused";
  }
  return "refused";
}

// {path, use: "program"|"not-program"|"folder"|"passed-over"|"refused"}
val ZipEntry(const std::u16string& name) {
  const ZipEntryPath entry = ClassZipEntry(Utf16ToUtf8(name));
  return ObjectOf({{"path", Utf8(entry.Path)}, {"use", Utf8(UseName(entry.Use))}});
}

// The lines of the files left out, as pelmora-run names them on standard
// error (without its "pelmora-run: "): "プログラムではないので飛ばしました: path".
std::u16string NotProgramMessage(const std::u16string& path) {
  return Utf8ToUtf16(std::string(kNotProgramText) + ": " + FileNameText(PathOf(path)));
}
std::u16string RefusedEntryMessage(const std::u16string& name) {
  return Utf8ToUtf16(std::string(kRefusedZipEntryText) + ": " + FileNameText(PathOf(name)));
}

// The reasons of a file that the page could not read or refuses unread,
// as the main page words them.
std::u16string OpenFailure(const std::u16string& name, const std::u16string& reason) {
  return Utf8ToUtf16(OpenFailureMessage(PathOf(name), PathOf(reason)));
}
std::u16string FileTooLarge(const std::u16string& name) {
  return Utf8ToUtf16(OpenErrorMessage(PathOf(name), EFBIG));
}

// A file the page could not read, for no reason of the page's own.
std::u16string ReadFailure(const std::u16string& name) {
  return Utf8ToUtf16(OpenErrorMessage(PathOf(name), EIO));
}

bool ProgramFileName(const std::u16string& path) { return IsProgramFileName(PathOf(path)); }

bool PassedOverFolder(const std::u16string& name) { return IsPassedOverFolderName(PathOf(name)); }

// Whether a path lies in a folder that a class passes over (a hidden one,
// __MACOSX), at any depth.
bool PassedOverPath(const std::u16string& path) {
  const std::string text = PathOf(path);
  std::size_t begin = 0;
  for (std::size_t end = text.find('/'); end != std::string::npos; end = text.find('/', begin)) {
    if (IsPassedOverFolderName(std::string_view(text).substr(begin, end - begin))) return true;
    begin = end + 1;
  }
  return false;
}

// The same order as indexes into the list given, for a list of entries
// that carry more than their paths.
val PathOrder(const val& paths) {
  std::vector<std::string> list;
  const auto count = paths["length"].as<unsigned>();
  for (unsigned i = 0; i < count; ++i) list.push_back(PathOf(paths[i].as<std::u16string>()));
  std::vector<std::size_t> order(list.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return PathBefore(list[a], list[b]); });
  return ArrayOf(order, [](std::size_t k) { return val(static_cast<double>(k)); });
}

// The paths in the order pelmora-run gives a folder's files in.
val SortedPaths(const val& paths) {
  std::vector<std::string> list;
  const auto count = paths["length"].as<unsigned>();
  for (unsigned i = 0; i < count; ++i) list.push_back(PathOf(paths[i].as<std::u16string>()));
  SortByPath(list);
  return ArrayOf(list, Utf8);
}

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_class) {
  using pelmora::web::PageGradedClass;
  emscripten::class_<PageGradedClass>("GradedClass")
      .constructor<const emscripten::val&, const std::u16string&>()
      .function("error", &PageGradedClass::Error)
      .function("assignment", &PageGradedClass::AssignmentInfo)
      .function("describe", &PageGradedClass::Describe)
      .function("addModel", &PageGradedClass::AddModel)
      .function("gradeBytes", &PageGradedClass::GradeBytes)
      .function("gradeText", &PageGradedClass::GradeText)
      .function("addUnreadable", &PageGradedClass::AddUnreadable)
      .function("sortFilesByPath", &PageGradedClass::SortFilesByPath)
      .function("fileCount", &PageGradedClass::FileCount)
      .function("file", &PageGradedClass::File)
      .function("files", &PageGradedClass::Files)
      .function("fileText", &PageGradedClass::FileText)
      .function("summary", &PageGradedClass::Summary)
      .function("similarGroups", &PageGradedClass::SimilarGroups)
      .function("feedbackNames", &PageGradedClass::FeedbackNames)
      .function("feedbackText", &PageGradedClass::FeedbackText)
      .function("feedbackBytes", &PageGradedClass::FeedbackBytes)
      .function("csv", &PageGradedClass::Csv)
      .function("json", &PageGradedClass::Json)
      .function("workbookParts", &PageGradedClass::WorkbookParts);
  emscripten::function("decodeZipEntryName", &pelmora::web::DecodeZipName);
  emscripten::function("classZipEntry", &pelmora::web::ZipEntry);
  emscripten::function("notProgramMessage", &pelmora::web::NotProgramMessage);
  emscripten::function("refusedZipEntryMessage", &pelmora::web::RefusedEntryMessage);
  emscripten::function("isProgramFileName", &pelmora::web::ProgramFileName);
  emscripten::function("isPassedOverFolderName", &pelmora::web::PassedOverFolder);
  emscripten::function("isPassedOverPath", &pelmora::web::PassedOverPath);
  emscripten::function("sortPaths", &pelmora::web::SortedPaths);
  emscripten::function("pathOrder", &pelmora::web::PathOrder);
  emscripten::function("openFailureMessage", &pelmora::web::OpenFailure);
  emscripten::function("fileTooLargeMessage", &pelmora::web::FileTooLarge);
  emscripten::function("readFailureMessage", &pelmora::web::ReadFailure);
  emscripten::constant("maxFileBytes", static_cast<double>(pelmora::kMaxFileBytes));
}
