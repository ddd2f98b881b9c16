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

}  // namespace pelmora::batch
