#include "batch/batch_run.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "batch/assignment.h"
#include "batch/batch_options.h"
#include "batch/case_grading.h"
#include "batch/class_outputs.h"
#include "batch/exit_status.h"
#include "batch/grade_report.h"
#include "batch/json_report.h"
#include "batch/plain_report.h"
#include "batch/program_run.h"
#include "batch/source_reading.h"
#include "batch/trace_report.h"
#include "batch/usage_text.h"

namespace pelmora::batch {
namespace {

constexpr std::string_view kProgramName = "pelmora-run";

// One file from reading to its report; returns the file's exit status.
// Plain reports are separated by an empty line. An unreadable file gets a
// record too, so that no file named is missing from the results, and its
// message also goes to standard error.
int ProcessFile(const std::string& fileName, const BatchOptions& options, std::ostream& out,
                std::ostream& err, bool& reported) {
  if (reported && !options.Json) out << '\n';
  reported = true;
  WideText text;
  try {
    text = ReadSourceText(fileName);
  } catch (const FileError& error) {
    const std::string reason = UnreadableReason(error, fileName);
    err << kProgramName << ": " << reason << '\n';
    if (options.Json) {
      WriteJsonUnreadable(out, fileName, reason);
    } else {
      WritePlainUnreadable(out, fileName, reason);
    }
    return kExitUnreadable;
  }
  const ProgramResult result = RunProgramText(text, options);
  if (options.Json) {
    WriteJsonReport(out, fileName, result);
  } else {
    WritePlainReport(out, fileName, result);
  }
  return OutcomeExitStatus(result.Outcome);
}

int RunFiles(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  int status = kExitOk;
  bool reported = false;
  for (const std::string& fileName : options.Files) {
    status = CombineExitStatus(status, ProcessFile(fileName, options, out, err, reported));
  }
  return status;
}

// One student's file graded and reported; returns the file's exit status.
int GradeFile(const std::string& fileName, const Assignment& assignment,
              const BatchOptions& options, std::ostream& out, std::ostream& err, ClassTally& tally,
              ClassOutputs& outputs) {
  FileGrade grade;
  std::optional<WideText> text;
  try {
    text = ReadSourceText(fileName);
    grade = GradeProgramText(*text, assignment);
  } catch (const FileError& error) {
    grade = UnreadableGrade(assignment, UnreadableReason(error, fileName));
    err << kProgramName << ": " << grade.Reason << '\n';
  }
  tally.Add(grade);
  if (options.Json) {
    WriteJsonGrade(out, fileName, grade);
  } else if (options.Csv) {
    WriteCsvGrade(out, fileName, grade);
  } else {
    WritePlainGrade(out, fileName, grade);
  }
  outputs.Add(fileName, text, grade, err);
  return GradeExitStatus(grade);
}

// The one file's case traced in place of the report.
int TraceFile(const BatchOptions& options, const Assignment& assignment, std::ostream& out,
              std::ostream& err) {
  const auto entry =
      std::find_if(assignment.Cases.begin(), assignment.Cases.end(),
                   [&](const AssignmentCase& c) { return c.Name == *options.TraceCase; });
  if (entry == assignment.Cases.end()) {
    err << kProgramName << ": --trace のケースが課題にありません: " << *options.TraceCase << '\n';
    return kExitUsage;
  }
  const std::string& fileName = options.Files.front();
  WideText text;
  try {
    text = ReadSourceText(fileName);
  } catch (const FileError& error) {
    err << kProgramName << ": " << UnreadableReason(error, fileName) << '\n';
    return kExitUnreadable;
  }
  return WriteCaseTrace(out, fileName, text, assignment, *entry, options.TraceLimit);
}

// The assignment is read before any file, so that a bad one grades nobody.
int GradeFiles(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  Assignment assignment;
  try {
    assignment = ReadAssignment(*options.AssignmentFile);
  } catch (const FileError& error) {
    err << kProgramName << ": " << error.what() << '\n';
    return kExitUnreadable;
  } catch (const AssignmentError& error) {
    err << kProgramName << ": " << error.what() << '\n';
    return kExitUsage;
  }
  if (options.TraceCase) return TraceFile(options, assignment, out, err);
  if (options.Csv) WriteCsvHeader(out, assignment);
  int status = kExitOk;
  ClassTally tally;
  ClassOutputs outputs(options, assignment);
  for (const std::string& fileName : options.Files) {
    status = CombineExitStatus(status,
                               GradeFile(fileName, assignment, options, out, err, tally, outputs));
  }
  const bool plain = !options.Json && !options.Csv;
  if (plain) WritePlainSummary(out, assignment, tally);
  return CombineExitStatus(status, outputs.Finish(out, err, plain));
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  BatchOptions options;
  try {
    options = ParseBatchOptions(args);
  } catch (const UsageError& error) {
    err << kProgramName << ": " << error.what() << '\n'
        << "詳しくは " << kProgramName << " --help を見てください\n";
    return kExitUsage;
  }
  int status = kExitOk;
  if (options.Help) {
    out << UsageText(
        ChooseHelpLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
  } else if (options.Version) {
    out << VersionText();
  } else if (options.AssignmentFile) {
    status = GradeFiles(options, out, err);
  } else {
    status = RunFiles(options, out, err);
  }
  out.flush();
  if (!out) {
    err << kProgramName << ": 標準出力に書き込めません\n";
    return kExitOutputError;
  }
  return status;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    return RunBatch(args, out, err);
  } catch (const std::exception& error) {
    err << kProgramName << ": " << error.what() << '\n';
    return kExitInternalError;
  }
}

}  // namespace pelmora::batch
