#include "batch/batch_run.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "batch/batch_options.h"
#include "batch/class_outputs.h"
#include "batch/exit_status.h"
#include "batch/file_run.h"
#include "batch/folder_files.h"
#include "batch/grade_report.h"
#include "batch/json_report.h"
#include "batch/output_targets.h"
#include "batch/plain_report.h"
#include "batch/source_reading.h"
#include "batch/trace_report.h"
#include "batch/usage_text.h"
#include "core/classwork/class_records.h"
#include "core/classwork/graded_class.h"
#include "core/classwork/program_files.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"
#include "core/text/file_name_text.h"
#include "core/text/unicode_text.h"

namespace pelmora::batch {
namespace {

constexpr std::string_view kProgramName = "pelmora-run";

// "12/200" on standard error while the files are processed, when it is a
// terminal. It is cleared before anything else is written to either stream,
// since both may be the same terminal, and at the end.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, bool shown, std::size_t total)
      : err_(err), shown_(shown), total_(total) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { Clear(); }

  void Show(std::size_t done) {
    if (!shown_) return;
    const std::string text = std::to_string(done) + '/' + std::to_string(total_);
    err_ << '\r' << text << std::flush;
    width_ = text.size();
  }

  void Clear() {
    if (width_ == 0) return;
    err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    width_ = 0;
  }

 private:
  std::ostream& err_;
  bool shown_;
  std::size_t total_;
  std::size_t width_ = 0;  // of the text on the line now
};

// A message about one file, on standard error.
void WriteMessage(std::ostream& err, ProgressLine& progress, std::string_view message) {
  progress.Clear();
  err << kProgramName << ": " << message << '\n';
}

// One file from reading to its report; returns the file's exit status.
// Plain reports are separated by an empty line. An unreadable file gets a
// record too, so that no file named is missing from the results, and its
// message also goes to standard error.
int ProcessFile(const std::string& fileName, const BatchOptions& options, std::ostream& out,
                std::ostream& err, ProgressLine& progress, bool& reported) {
  WideText text;
  try {
    text = ReadSourceText(fileName);
  } catch (const FileError& error) {
    const std::string shown = ShownUnreadableReason(error, fileName);
    WriteMessage(err, progress, shown);
    if (reported && !options.Json) out << '\n';
    reported = true;
    if (options.Json) {
      WriteJsonUnreadable(out, fileName, UnreadableReason(error, fileName));
    } else {
      WritePlainUnreadable(out, fileName, shown);
    }
    return kExitUnreadable;
  }
  const ProgramResult result = RunProgramText(text, options);
  progress.Clear();
  if (reported && !options.Json) out << '\n';
  reported = true;
  if (options.Json) {
    WriteJsonReport(out, fileName, result);
  } else {
    WritePlainReport(out, fileName, result);
  }
  return OutcomeExitStatus(result.Outcome);
}

// Each file's record is written and flushed as soon as the file is done, so
// that a long batch shows its progress and an interrupted one keeps what it
// wrote.
int RunFiles(const BatchOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
  int status = kExitOk;
  bool reported = false;
  ProgressLine progress(err, showProgress, options.Files.size());
  for (std::size_t i = 0; i < options.Files.size(); ++i) {
    status = CombineExitStatus(
        status, ProcessFile(options.Files[i], options, out, err, progress, reported));
    out.flush();
    progress.Show(i + 1);
  }
  return status;
}

// One student's file graded and reported; returns the file's exit status.
int GradeFile(const std::string& fileName, const Assignment& assignment,
              const BatchOptions& options, std::ostream& out, std::ostream& err,
              ProgressLine& progress, ClassSummary& tally, ClassOutputs& outputs) {
  ClassFile file;
  try {
    file = GradeClassFile(fileName, ReadSourceText(fileName), assignment);
  } catch (const FileError& error) {
    const std::string shown = ShownUnreadableReason(error, fileName);
    // The plain report is for people too; JSON and CSV keep the name's
    // machine form.
    const bool plain = !options.Json && !options.Csv;
    file = UnreadableClassFile(fileName, plain ? shown : UnreadableReason(error, fileName),
                               assignment);
    WriteMessage(err, progress, shown);
  }
  const FileGrade& grade = file.Grade;
  tally.Add(grade);
  progress.Clear();
  if (options.Json) {
    out << JsonGradeRecord(fileName, grade);
  } else if (options.Csv) {
    out << CsvRow(fileName, grade);
  } else {
    WritePlainGrade(out, fileName, grade);
  }
  const int status = GradeExitStatus(grade);
  outputs.Add(std::move(file), err);
  return status;
}

// The one file's case traced in place of the report.
int TraceFile(const BatchOptions& options, const Assignment& assignment, std::ostream& out,
              std::ostream& err) {
  const auto entry =
      std::find_if(assignment.Cases.begin(), assignment.Cases.end(),
                   [&](const AssignmentCase& c) { return c.Name == *options.TraceCase; });
  if (entry == assignment.Cases.end()) {
    err << kProgramName
        << ": --trace のケースが課題にありません: " << EscapedText(*options.TraceCase) << '\n'
        << kProgramName << ": 課題のケース: ";
    for (const AssignmentCase& known : assignment.Cases)
      err << "「" << EscapedText(known.Name) << "」";
    err << '\n';
    return kExitUsage;
  }
  const std::string& fileName = options.Files.front();
  WideText text;
  try {
    text = ReadSourceText(fileName);
  } catch (const FileError& error) {
    err << kProgramName << ": " << ShownUnreadableReason(error, fileName) << '\n';
    return kExitUnreadable;
  }
  return WriteCaseTrace(out, fileName, text, assignment, *entry, options.TraceLimit);
}

// The model solutions' files: those of --model as given, then the
// assignment's, whose paths are relative to it.
std::vector<std::string> ModelNames(const BatchOptions& options, const Assignment& assignment) {
  std::vector<std::string> names = options.Models;
  const std::filesystem::path folder = std::filesystem::path(*options.AssignmentFile).parent_path();
  for (const std::string& path : assignment.Models) names.push_back((folder / path).string());
  return names;
}

// The model solutions of --similar. A model that cannot be read or does not
// assemble grades nobody; its status is returned.
std::optional<int> ReadModels(const BatchOptions& options, const std::vector<std::string>& names,
                              GradedClass& graded, std::ostream& err) {
  if (!options.Similar) return std::nullopt;
  for (const std::string& name : names) {
    WideText text;
    try {
      text = ReadSourceText(name);
    } catch (const FileError& error) {
      err << kProgramName << ": 模範解答: " << ShownUnreadableReason(error, name) << '\n';
      return kExitUnreadable;
    }
    if (const std::string problem = graded.AddModel(name, text); !problem.empty()) {
      err << kProgramName << ": " << ModelProblemMessage(ShownFileName(name), EscapedText(problem))
          << '\n';
      return kExitUsage;
    }
  }
  return std::nullopt;
}

// The assignment is read before any file, so that a bad one grades nobody;
// then the spreadsheet's name is checked against the files read.
int GradeFiles(const BatchOptions& options, std::ostream& out, std::ostream& err,
               bool showProgress) {
  Assignment assignment;
  try {
    assignment = ReadAssignment(*options.AssignmentFile);
  } catch (const FileError& error) {
    err << kProgramName << ": " << ShownUnreadableReason(error, *options.AssignmentFile) << '\n';
    return kExitUnreadable;
  } catch (const AssignmentError& error) {
    err << kProgramName << ": " << error.what() << '\n';
    return kExitUsage;
  }
  const std::vector<std::string> models = ModelNames(options, assignment);
  if (const std::optional<std::string> clash = XlsxTargetClash(options, models)) {
    err << kProgramName << ": " << *clash << '\n';
    return kExitUsage;
  }
  if (options.TraceCase) return TraceFile(options, assignment, out, err);
  GradedClass graded(assignment);
  if (const std::optional<int> failed = ReadModels(options, models, graded, err)) return *failed;
  if (options.Csv) out << CsvHeader(assignment);
  int status = kExitOk;
  ClassSummary tally;
  ProgressLine progress(err, showProgress, options.Files.size());
  ClassOutputs outputs(options, graded, models);
  for (std::size_t i = 0; i < options.Files.size(); ++i) {
    status = CombineExitStatus(status, GradeFile(options.Files[i], assignment, options, out, err,
                                                 progress, tally, outputs));
    out.flush();
    progress.Show(i + 1);
  }
  progress.Clear();
  const bool plain = !options.Json && !options.Csv;
  if (plain) WritePlainSummary(out, assignment, tally);
  return CombineExitStatus(status, outputs.Finish(out, err, plain));
}

// The files that the arguments stand for, folders searched; the files
// skipped and the folders that could not be searched are named on err.
// Returns the status that this asks for: 66 for such a folder, 64 for a
// trace of other than one file.
std::optional<int> FindFiles(BatchOptions& options, std::ostream& err) {
  const FoundFiles found = FindProgramFiles(options.Files);
  for (const std::string& skipped : found.Skipped) {
    err << kProgramName << ": " << kNotProgramText << ": " << ShownFileName(skipped) << '\n';
  }
  for (const std::string& problem : found.Problems) {
    err << kProgramName << ": " << EscapedText(problem) << '\n';
  }
  options.Files = found.Files;
  if (options.TraceCase && options.Files.size() != 1) {
    err << kProgramName << ": --trace はファイルを 1 つだけ指定します\n"
        << "詳しくは " << kProgramName << " --help を見てください\n";
    return kExitUsage;
  }
  if (!found.Problems.empty()) return kExitUnreadable;
  return std::nullopt;
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool showProgress) {
  BatchOptions options;
  try {
    options = ParseBatchOptions(args);
  } catch (const UsageError& error) {
    err << kProgramName << ": " << EscapedText(error.what()) << '\n'
        << "詳しくは " << kProgramName << " --help を見てください\n";
    return kExitUsage;
  }
  int status = kExitOk;
  if (!options.Help && !options.Version) {
    const std::optional<int> found = FindFiles(options, err);
    if (found && *found != kExitUnreadable) return *found;
    if (found) status = *found;
    if (options.Files.empty()) return status;
  }
  if (options.Help) {
    out << UsageText(
        ChooseHelpLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
  } else if (options.Version) {
    out << VersionText();
  } else if (options.AssignmentFile) {
    status = CombineExitStatus(status, GradeFiles(options, out, err, showProgress));
  } else {
    status = CombineExitStatus(status, RunFiles(options, out, err, showProgress));
  }
  out.flush();
  if (!out) {
    err << kProgramName << ": 標準出力に書き込めません\n";
    return kExitOutputError;
  }
  return status;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool showProgress) {
  try {
    return RunBatch(args, out, err, showProgress);
  } catch (const std::exception& error) {
    err << kProgramName << ": " << EscapedText(error.what()) << '\n';
    return kExitInternalError;
  }
}

}  // namespace pelmora::batch
