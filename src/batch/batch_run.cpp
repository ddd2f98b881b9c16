#include "batch/batch_run.h"

#include "batch/batch_options.h"
#include "batch/exit_status.h"
#include "batch/json_report.h"
#include "batch/plain_report.h"
#include "batch/program_run.h"
#include "batch/usage_text.h"
#include "core/files/file_bytes.h"
#include "core/files/source_file.h"

namespace pelmora::batch {
namespace {

constexpr std::string_view kProgramName = "pelmora-run";

// One file from reading to its report; returns the file's exit status.
// Plain reports are separated by an empty line.
int ProcessFile(const std::string& fileName, const BatchOptions& options, std::ostream& out,
                std::ostream& err, bool& reported) {
  SourceText source;
  try {
    source = ReadSourceFile(std::filesystem::path(fileName));
  } catch (const FileError& error) {
    err << kProgramName << ": " << error.what() << '\n';
    return kExitUnreadable;
  }
  const ProgramResult result = RunProgramText(source.Text, options);
  if (options.Json) {
    WriteJsonReport(out, fileName, result);
  } else {
    if (reported) out << '\n';
    WritePlainReport(out, fileName, result);
  }
  reported = true;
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
    out << UsageText();
  } else if (options.Version) {
    out << VersionText();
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

}  // namespace pelmora::batch
