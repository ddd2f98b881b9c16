/*
 * Tests the trace of one assignment case. PrepareCase builds the starting machine from a case and
 * an assembled program. TracePreparedCase runs that machine and calls back once for each step, up
 * to a trace limit. TraceLine formats one step, and WriteCaseTrace writes the header and the steps
 * for a whole case. The first test checks that, for every program and limit tried, the trace ends
 * in the same memory and report as an ordinary RunProgram run.
 */
#include "batch/trace_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/grading/assembled_program.h"
#include "core/text/unicode_text.h"
#include "support/source_lines.h"

namespace pelmora::batch {
namespace {

using test_support::SourceFromLines;

// Each entry gives a name for failure messages, source lines, and assignment text whose first case
// is run.
struct Program {
  const char* what;
  std::vector<std::string> lines;
  const char* assignment;
};

// A program whose last memory word, at 8191, is the line given.
std::vector<std::string> EndingAt8191(std::vector<std::string> lines, const std::string& last) {
  while (lines.size() < 8191) lines.push_back(" 0");
  // Padding fills addresses 0 to 8190, so the pushed line becomes word 8191.
  lines.push_back(last);
  return lines;
}

// Every kind of end: a stop, a code-0 word, the limit, and runs that go on
// from 8191 into the register cells (8192 holds the accumulator, 8193 the
// program counter) and then out of the machine.
const std::vector<Program> kPrograms = {
    {"max",
     {"    load A", "    subtract B", "    jump minus TakeB", "    load A", "    store Max",
      "    stop", "TakeB load B", "    store Max", "    stop", "A 0", "B 0", "Max 0"},
     "[[case]]\nset = { A = 3, B = 9 }\n"},
    {"no stop", {"    load A", "    store B", "A 7", "B 0"}, "[[case]]\n"},
    {"endless", {"Loop jump Loop"}, "max-instructions = 50\n[[case]]\noutcome = \"limit\"\n"},
    {"a stop in the accumulator cell",
     EndingAt8191({"    jump Far", "Word $A000"}, "Far load Word"), "[[case]]\n"},
    {"through both register cells", EndingAt8191({"    jump Far", "Word $2000"}, "Far load Word"),
     "[[case]]\n"},
    {"start from a label",
     {"    stop", "Go load A", "    stop", "A 5"},
     "[[case]]\nstart = \"Go\"\naccumulator = 5\n"},
};

// The traced run ends where the graded run ends, whatever the trace limit.
TEST(TraceTest, EndsInTheStateOfTheGradedRun) {
  // For each program, the graded run goes first on a copy of the prepared machine. The trace then
  // runs again from the untouched prepared case at several limits, and each result is compared
  // with the graded run.
  for (const Program& program : kPrograms) {
    const std::u16string source = SourceFromLines(program.lines);
    const Assignment assignment = ParseAssignment(program.assignment, "t.toml");
    const ProgramResult assembled = AssembleSourceText(source);
    // Every program here must assemble, or PrepareCase would have nothing to run.
    ASSERT_NE(assembled.Outcome, FileOutcome::AssemblyError) << program.what;
    const std::optional<PreparedCase> prepared = PrepareCase(assignment.Cases[0], assembled);
    ASSERT_TRUE(prepared) << program.what;
    // A copy is taken because RunProgram leaves its final state in graded, while prepared must
    // stay at the start for each trace.
    MachineState graded = prepared->Machine;
    const RunReport report = RunProgram(graded, prepared->StartText, assignment.InstructionLimit);
    // The limits run from 0, which traces no step, to 1000.
    for (const std::uint64_t traceLimit : {0ull, 1ull, 2ull, 5ull, 1000ull}) {
      SCOPED_TRACE(std::string(program.what) + ", trace limit " + std::to_string(traceLimit));
      std::uint64_t lines = 0;
      const CaseTrace trace = TracePreparedCase(*prepared, assignment.InstructionLimit, traceLimit,
                                                [&](const TraceStep& step) {
                                                  // The callback counts the steps it receives, and
                                                  // each Number must equal that count, so numbering
                                                  // starts at 1 with no gaps.
                                                  ++lines;
                                                  EXPECT_EQ(step.Number, lines);
                                                });
      EXPECT_EQ(trace.Machine.Cells, graded.Cells);
      EXPECT_EQ(trace.Report.Outcome, report.Outcome);
      EXPECT_EQ(trace.Report.Instructions, report.Instructions);
      EXPECT_EQ(trace.Report.Status, report.Status);
      EXPECT_EQ(trace.Report.Stored, report.Stored);
      // Example: the max case with A = 3 and B = 9 runs load, subtract, jump minus, load B, store
      // and stop, 6 instructions. A limit of 2 gives 2 lines with Cut true, and a limit of 1000
      // gives 6 lines with Cut false.
      EXPECT_EQ(lines, std::min(traceLimit, report.Instructions));
      EXPECT_EQ(trace.Cut, traceLimit < report.Instructions);
    }
  }
}

// A line shows the step number, the address in four hex digits, the word in 16 bits, the
// instruction with its label, and the accumulator before and after it. A store line also shows the
// cell written.
TEST(TraceTest, LinesShowTheStepWordAndAccumulator) {
  const std::u16string source =
      SourceFromLines({"    load A", "    add A", "    store Sum", "    stop", "A 0", "Sum 0"});
  // With A = -8, load gives -8, add A doubles it to -16, and store writes -16 to Sum at address 5.
  const Assignment assignment = ParseAssignment("[[case]]\nset = { A = -8 }\n", "t.toml");
  const ProgramResult assembled = AssembleSourceText(source);
  std::vector<std::string> lines;
  TracePreparedCase(
      *PrepareCase(assignment.Cases[0], assembled), 100, 100,
      [&](const TraceStep& step) { lines.push_back(TraceLine(step, assembled.Labels)); });
  const std::vector<std::string> expected = {
      "1  0000  0010000000000100  load 4 (A)  アキュムレータ 0 → -8",
      "2  0001  0110000000000100  add 4 (A)  アキュムレータ -8 → -16",
      "3  0002  0100000000000101  store 5 (Sum)  アキュムレータ -16 → -16  5 番地 ← -16",
      "4  0003  1010000000000000  stop  アキュムレータ -16 → -16",
  };
  EXPECT_EQ(lines, expected);
}

// The trace begins with the words the case set, by address as the store
// lines give them, and where it starts.
TEST(TraceTest, BeginsWithTheWordsSetAndTheStart) {
  struct Row {
    const char* assignment;
    std::string begins;
  };
  // The first row starts at a label and sets an address and a label, shown in address order with
  // the label after it. The second row starts at a bare address and sets nothing.
  const Row rows[] = {
      {"[[case]]\nstart = \"Go\"\nset = { 2 = 7, A = -5 }\n",
       "t.pel  ケース ケース 1 のトレース\n設定: 2 番地 ← 7、3 番地 (A) ← -5\n開始: 0001 (Go)\n1  "
       "0001"},
      {"[[case]]\nstart = 2\n",
       "t.pel  ケース ケース 1 のトレース\n設定: なし\n開始: 0002\n1  0002"},
  };
  const std::u16string source = SourceFromLines({"    stop", "Go load A", "    stop", "A 5"});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.assignment);
    const Assignment assignment = ParseAssignment(row.assignment, "t.toml");
    std::ostringstream out;
    // Only the beginning of the output is compared, up to the first step's address, so the later
    // lines are left free.
    WriteCaseTrace(out, "t.pel", source, assignment, assignment.Cases[0], 10);
    EXPECT_EQ(out.str().substr(0, row.begins.size()), row.begins) << out.str();
  }
}

}  // namespace
}  // namespace pelmora::batch
