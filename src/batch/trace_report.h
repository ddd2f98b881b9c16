// The trace of one case of one student's file: each instruction as the
// graded run executes it, then how the run ended.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"

namespace pelmora::batch {

struct TraceStep {
  std::uint64_t Number = 0;  // 1 for the first instruction
  Cell Address = 0;          // where the word was fetched
  Cell Word = 0;
  Cell AccumulatorBefore = 0;
  Cell AccumulatorAfter = 0;
  std::optional<Cell> StoredAddress;  // a store's word, holding the accumulator after
};

struct CaseTrace {
  RunReport Report;      // the whole run, as grading's run reports it
  MachineState Machine;  // the state that the run left
  bool Cut = false;      // the run went on past the traced instructions
};

// Runs the prepared case as grading runs it, in slices of one instruction
// while fewer than traceLimit have been shown, then the rest at once.
CaseTrace TracePreparedCase(PreparedCase prepared, std::uint64_t instructionLimit,
                            std::uint64_t traceLimit,
                            const std::function<void(const TraceStep&)>& onStep);

// "12  0005  1110000000000101  jump minus 5 (M)  アキュムレータ -3 → -3"
std::string TraceLine(const TraceStep& step, const LabelTable& labels);

// The file's case traced on out: a heading, the words the case set and its
// start, a line per instruction, and the end with the case's result. Returns the file's exit status
// for that case.
int WriteCaseTrace(std::ostream& out, std::string_view fileName, std::u16string_view sourceText,
                   const Assignment& assignment, const AssignmentCase& entry,
                   std::uint64_t traceLimit);

}  // namespace pelmora::batch
