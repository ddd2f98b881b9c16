#include "batch/batch_run.h"

#include "batch/batch_options.h"
#include "batch/exit_status.h"
#include "batch/json_report.h"
#include "batch/plain_report.h"
#include "batch/program_run.h"
#include "batch/source_reading.h"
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
    err << kProgramName << ": " << error.what() << '\n';
    const std::string reason = UnreadableReason(error, fileName);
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
