/*
 * Maps between kinds of outcome. A FileOutcome gets its report name and its exit status, and the
 * core's RunOutcome becomes a FileOutcome. Each switch ends in a fallback, so a value outside the
 * listed enumerators still gets a result.
 */
#include "batch/file_outcome.h"

#include "batch/exit_status.h"

namespace pelmora::batch {

std::string_view OutcomeName(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::Stopped:
      return "stopped";
    case FileOutcome::AssemblyError:
      return "assembly-error";
    case FileOutcome::NoInstruction:
      return "no-instruction";
    case FileOutcome::Limit:
      return "limit";
    case FileOutcome::InvalidProgramCounter:
      return "invalid-pc";
    case FileOutcome::InvalidPatch:
      return "invalid-patch";
    case FileOutcome::InvalidSet:
      return "invalid-set";
    case FileOutcome::Stepped:
      return "stepped";
    case FileOutcome::Unreadable:
      return "unreadable";
  }
  // Reached only for a value that no case lists.
  return "unknown";
}

int OutcomeExitStatus(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::Stopped:
    case FileOutcome::Stepped:
      return kExitOk;
    case FileOutcome::AssemblyError:
      return kExitAssemblyError;
    case FileOutcome::Unreadable:
      return kExitUnreadable;
    // Anything other than a stop, a finished step count, an assembly error or an unreadable file
    // counts as an abnormal end. For example, Limit gives status 2.
    default:
      return kExitAbnormalEnd;
  }
}

FileOutcome FromRunOutcome(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Stopped:
      return FileOutcome::Stopped;
    case RunOutcome::Stalled:
      return FileOutcome::NoInstruction;
    case RunOutcome::Limit:
      return FileOutcome::Limit;
    case RunOutcome::InvalidProgramCounter:
      return FileOutcome::InvalidProgramCounter;
    case RunOutcome::Stepped:
      return FileOutcome::Stepped;
    case RunOutcome::ReachedBreak:
      // A reached break falls through to InvalidProgramCounter below, as any unlisted value does.
      break;
  }
  return FileOutcome::InvalidProgramCounter;
}

}  // namespace pelmora::batch
