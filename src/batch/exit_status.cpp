#include "batch/exit_status.h"

namespace pelmora::batch {
namespace {

// A file that could not be read or assembled says more about the batch than a
// program that ran off, so those win over a bad run.
int Rank(int status) {
  switch (status) {
    case kExitOutputError:
      return 5;
    case kExitUnreadable:
      return 4;
    case kExitAssemblyError:
      return 3;
    case kExitAbnormalEnd:
      return 2;
    case kExitOk:
      return 0;
    default:
      return 1;
  }
}

}  // namespace

int CombineExitStatus(int a, int b) { return Rank(b) > Rank(a) ? b : a; }

int OutcomeExitStatus(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::Stopped:
    case FileOutcome::Stepped:
      return kExitOk;
    case FileOutcome::AssemblyError:
      return kExitAssemblyError;
    case FileOutcome::Unreadable:
      return kExitUnreadable;
    default:
      return kExitAbnormalEnd;
  }
}

int GradeExitStatus(const FileGrade& grade) {
  if (grade.Outcome == GradeOutcome::Unreadable) return kExitUnreadable;
  return grade.Passed() == grade.Cases.size() ? kExitOk : kExitCaseFailed;
}

}  // namespace pelmora::batch
