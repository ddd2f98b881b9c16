/*
 * Traces one assignment case of one file instruction by instruction, for a person to read.
 * WriteCaseTrace grades the case alone for its verdict, assembles the source again and prepares
 * the case's machine; TracePreparedCase then runs it one instruction at a time, passing each step
 * to a callback until the trace limit, and finishes the rest without callbacks. Heading, set-up,
 * step and end lines each come from their own helper, and the return value is the exit status for
 * the case.
 */
#include "batch/trace_report.h"

#include "batch/exit_status.h"
#include "core/assembler/word_decoder.h"
#include "core/grading/file_outcome.h"
#include "core/machine/run_commands.h"
#include "core/text/file_name_text.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"

namespace pelmora::batch {
namespace {

// The step that the next slice of one instruction will take, before it runs.
TraceStep NextStep(const MachineState& machine, std::uint64_t number) {
  // Word is read only when the program counter is executable; otherwise it keeps the value it was
  // constructed with.
  TraceStep step;
  step.Number = number;
  step.Address = machine.ProgramCounter();
  if (IsExecutableProgramCounter(step.Address)) {
    step.Word = machine.Cells[static_cast<std::size_t>(step.Address)];
  }
  step.AccumulatorBefore = machine.Accumulator();
  return step;
}

std::string Heading(std::string_view fileName, const AssignmentCase& entry) {
  return ShownFileName(fileName) + "  ケース " + EscapedText(entry.Name) + " のトレース\n";
}

// "設定: 9 番地 (A) ← 3、10 番地 (B) ← 9" and "開始: 0000", as the prepared
// case holds them, in the trace lines' own terms.
std::string SetUpLines(const AssignmentCase& entry, const ProgramResult& assembled,
                       const PreparedCase& prepared) {
  std::string set;
  for (const WordSetting& setting : entry.Set) {
    // A target that does not resolve is shown as address 0.
    const Cell address = ResolveWordTarget(setting.Target, assembled.Labels).value_or(0);
    set += (set.empty() ? "" : "、") + std::to_string(address) + " 番地";
    // A target given by name also shows that name, e.g. "9 番地 (A) ← 3".
    if (!setting.Target.Address) set += " (" + EscapedText(setting.Target.Name) + ")";
    set += " ← " + std::to_string(setting.Value);
  }
  // The start is read back from the prepared text; text that cannot be read shows as address 0.
  const Cell start = ReadProgramCounter(prepared.StartText).value_or(0);
  std::string lines = "設定: " + (set.empty() ? std::string("なし") : set) + '\n';
  lines += "開始: " + FormatAddress(start);
  if (!entry.Start.Address) lines += " (" + EscapedText(entry.Start.Name) + ")";
  return lines + '\n';
}

std::string EndLine(const CaseTrace& trace, const CaseResult& result, std::uint64_t traceLimit) {
  std::string line = "終了: " + std::string(OutcomeText(FromRunOutcome(trace.Report.Outcome))) +
                     "、命令数 " + std::to_string(trace.Report.Instructions);
  // Cut marks a run still going when tracing stopped, so the line says instructions past the limit
  // were not traced.
  if (trace.Cut) line += "（" + std::to_string(traceLimit) + " 命令より後はトレースしていません）";
  line += "、ケース" + std::string(CaseVerdictText(result.Pass));
  if (!result.Pass) line += ": " + result.Reason;
  return line + '\n';
}

// The case alone, graded as the class is graded.
CaseResult GradeOneCase(std::u16string_view sourceText, const Assignment& assignment,
                        const AssignmentCase& entry) {
  // A copy of the assignment holding only this case, so the verdict and reason match the class
  // grading without running the other cases.
  Assignment single = assignment;
  single.Cases = {entry};
  return GradeProgramText(sourceText, single).Cases.front();
}

}  // namespace

CaseTrace TracePreparedCase(PreparedCase prepared, std::uint64_t instructionLimit,
                            std::uint64_t traceLimit,
                            const std::function<void(const TraceStep&)>& onStep) {
  CaseTrace trace;
  trace.Machine = prepared.Machine;
  MachineState& machine = trace.Machine;
  // instructionLimit bounds the run itself; traceLimit bounds only how many steps are reported.
  ProgramRun run(machine, prepared.StartText, instructionLimit);
  // With a trace limit of 100, steps 1 to 100 at most are reported.
  while (!run.Finished() && run.Report().Instructions < traceLimit) {
    // Captured before Continue, so Address, Word and AccumulatorBefore describe the state the
    // instruction starts from.
    TraceStep step = NextStep(machine, run.Report().Instructions + 1);
    const std::uint64_t before = run.Report().Instructions;
    run.Continue(1);
    if (run.Report().Instructions == before) break;  // nothing ran: the run has ended
    step.AccumulatorAfter = machine.Accumulator();
    // Only a store records a target address, taken from the word's operand.
    if (DecodeOperation(step.Word) == Operation::Store) {
      step.StoredAddress = OperandAddress(step.Word);
    }
    onStep(step);
  }
  // Set before the rest of the run, so Cut tells whether tracing stopped early, not how the run
  // ended.
  trace.Cut = !run.Finished();
  // The rest runs without callbacks; the report then holds the whole run's outcome and instruction
  // count, traced or not.
  run.Continue(instructionLimit);
  trace.Report = run.Report();
  return trace;
}

std::string TraceLine(const TraceStep& step, const LabelTable& labels) {
  // A store adds its target address with AccumulatorAfter as the value shown stored there.
  std::string line = std::to_string(step.Number) + "  " + FormatAddress(step.Address) + "  " +
                     FormatWord(step.Word) + "  " + Utf16ToUtf8(DecodeWord(step.Word, labels)) +
                     "  アキュムレータ " + std::to_string(step.AccumulatorBefore) + " → " +
                     std::to_string(step.AccumulatorAfter);
  if (step.StoredAddress) {
    line += "  " + std::to_string(*step.StoredAddress) + " 番地 ← " +
            std::to_string(step.AccumulatorAfter);
  }
  return line;
}

int WriteCaseTrace(std::ostream& out, std::string_view fileName, std::u16string_view sourceText,
                   const Assignment& assignment, const AssignmentCase& entry,
                   std::uint64_t traceLimit) {
  out << Heading(fileName, entry);
  // The verdict comes from grading, not from the trace below, so the end line agrees with the
  // class report.
  const CaseResult result = GradeOneCase(sourceText, assignment, entry);
  const ProgramResult assembled = AssembleSourceText(sourceText);
  std::string missing;
  std::optional<PreparedCase> prepared;
  // An assembly error leaves prepared empty, as does a case PrepareCase cannot set up; either way
  // the graded reason is shown.
  if (assembled.Outcome != FileOutcome::AssemblyError) {
    prepared = PrepareCase(entry, assembled, &missing);
  }
  if (!prepared) {
    out << "実行できません: " << result.Reason << '\n';
    // A case that cannot run counts as failed in the exit status.
    return kExitCaseFailed;
  }
  out << SetUpLines(entry, assembled, *prepared);
  const CaseTrace trace = TracePreparedCase(
      std::move(*prepared), assignment.InstructionLimit, traceLimit,
      [&](const TraceStep& step) { out << TraceLine(step, assembled.Labels) << '\n'; });
  out << EndLine(trace, result, traceLimit);
  return result.Pass ? kExitOk : kExitCaseFailed;
}

}  // namespace pelmora::batch
