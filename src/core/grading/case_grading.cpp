#include "core/grading/case_grading.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/assembler/source_hints.h"
#include "core/machine/run_commands.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : std::string(kReasonSeparator)) + part;
  }
  return text;
}

// The case's words resolved in this program, or the reasons for the labels
// that it lacks.
struct ResolvedCase {
  Cell Start = 0;
  std::vector<std::pair<Cell, Cell>> Set;  // address, value
  std::vector<Cell> Expect;                // addresses, as the case lists them
  std::vector<std::string> Missing;        // each label once, in the case's order
};

ResolvedCase Resolve(const AssignmentCase& entry, const LabelTable& labels) {
  ResolvedCase resolved;
  std::set<std::string> missing;
  const auto resolve = [&](const WordTarget& target) {
    const std::optional<Cell> address = ResolveWordTarget(target, labels);
    if (!address) {
      std::string reason = MissingLabelReason(target);
      if (missing.insert(reason).second) resolved.Missing.push_back(std::move(reason));
    }
    return address.value_or(0);
  };
  resolved.Start = resolve(entry.Start);
  for (const WordSetting& setting : entry.Set) {
    resolved.Set.emplace_back(resolve(setting.Target), setting.Value);
  }
  for (const WordCheck& check : entry.Expect) resolved.Expect.push_back(resolve(check.Target));
  return resolved;
}

std::string OutcomeReason(const CaseResult& result) {
  std::string reason = "終了は「" + std::string(OutcomeText(*result.Outcome)) + "」、期待値は「" +
                       std::string(OutcomeText(result.ExpectedOutcome)) + "」";
  if (!result.Status.empty()) reason += "（" + Utf16ToUtf8(result.Status) + "）";
  return reason;
}

// A value as the assignment's words compare it: with 16-bit words, the low
// 16 bits as a signed number, as the window's rows show them.
std::int64_t InWords(std::int64_t cell, int words) {
  return words == 16 ? static_cast<std::int16_t>(static_cast<std::uint16_t>(cell & 0xFFFF)) : cell;
}

bool SameInWords(Cell actual, Cell expected, int words) {
  return InWords(actual, words) == InWords(expected, words);
}

std::string ComparisonReason(const Comparison& comparison, int words) {
  // The program counter and the instruction count are no words.
  const bool isWord =
      comparison.Kind == ComparisonKind::Word || comparison.Kind == ComparisonKind::Accumulator;
  const int shown = isWord ? words : 32;
  const std::string actual = std::to_string(InWords(comparison.Actual, shown));
  const std::string expected = std::to_string(InWords(comparison.Expected, shown));
  switch (comparison.Kind) {
    case ComparisonKind::Word: {
      const bool isAddress = !comparison.Name.empty() &&
                             comparison.Name.find_first_not_of("0123456789") == std::string::npos;
      return (isAddress ? "番地 " : "") + comparison.Name + " は " + actual + "、期待値は " +
             expected;
    }
    case ComparisonKind::Accumulator:
      return "アキュムレータは " + actual + "、期待値は " + expected;
    case ComparisonKind::ProgramCounter:
      return "プログラムカウンタは " + actual + "、期待値は " + expected;
    case ComparisonKind::Instructions:
      return "命令数は " + actual + "、上限は " + expected;
  }
  return {};
}

// The end state against what the case expects, in the order: words,
// accumulator, program counter, instruction count.
// Words and the accumulator are compared in the assignment's words; the
// comparisons keep the whole cells.
void CompareEnd(const AssignmentCase& entry, const std::vector<Cell>& expect,
                const MachineState& machine, int words, CaseResult& result) {
  for (std::size_t i = 0; i < entry.Expect.size(); ++i) {
    const Cell address = expect[i];
    const Cell actual = machine.Memory()[address];
    result.Compared.push_back({ComparisonKind::Word, entry.Expect[i].Target.Name, address,
                               entry.Expect[i].Expected, actual,
                               SameInWords(actual, entry.Expect[i].Expected, words)});
  }
  if (entry.Accumulator) {
    result.Compared.push_back({ComparisonKind::Accumulator, "", std::nullopt, *entry.Accumulator,
                               machine.Accumulator(),
                               SameInWords(machine.Accumulator(), *entry.Accumulator, words)});
  }
  if (entry.ProgramCounter) {
    result.Compared.push_back({ComparisonKind::ProgramCounter, "", std::nullopt,
                               *entry.ProgramCounter, machine.ProgramCounter(),
                               machine.ProgramCounter() == *entry.ProgramCounter});
  }
  if (entry.InstructionsAtMost) {
    result.Compared.push_back({ComparisonKind::Instructions, "", std::nullopt,
                               static_cast<std::int64_t>(*entry.InstructionsAtMost),
                               static_cast<std::int64_t>(result.Instructions),
                               result.Instructions <= *entry.InstructionsAtMost});
  }
}

WideText StartText(const ResolvedCase& resolved) { return ToWide(FormatWord(resolved.Start)); }

// As the window would run it: the assembled image with the words set, the
// program counter field holding the start address as sixteen digits, then
// start with the limit.
CaseResult RunCase(const AssignmentCase& entry, const ProgramResult& assembled,
                   const Assignment& assignment) {
  CaseResult result;
  result.Name = entry.Name;
  result.Points = entry.Points;
  result.ExpectedOutcome = entry.Outcome;
  std::optional<PreparedCase> prepared =
      PrepareCase(entry, assembled, &result.Reason, &result.Reasons);
  if (!prepared) return result;
  MachineState& machine = prepared->Machine;
  const RunReport report = RunProgram(machine, prepared->StartText, assignment.InstructionLimit);
  result.Outcome = FromRunOutcome(report.Outcome);
  result.Status = report.Status.value_or(WideText());
  result.Instructions = report.Instructions;
  CompareEnd(entry, prepared->Expect, machine, assignment.Words, result);

  // A run that ended the wrong way is the reason; the values it left follow
  // from it and stay in the comparisons.
  std::vector<std::string> reasons;
  if (*result.Outcome != entry.Outcome) {
    reasons.push_back(OutcomeReason(result));
  } else {
    for (const Comparison& comparison : result.Compared) {
      if (!comparison.Pass) reasons.push_back(ComparisonReason(comparison, assignment.Words));
    }
  }
  result.Pass = reasons.empty();
  result.Reason = Join(reasons);
  result.Reasons = std::move(reasons);
  return result;
}

FileGrade FailedGrade(const Assignment& assignment, GradeOutcome outcome, std::string reason) {
  FileGrade grade;
  grade.Outcome = outcome;
  grade.Reason = std::move(reason);
  grade.Words = assignment.Words;
  for (const AssignmentCase& entry : assignment.Cases) {
    CaseResult result;
    result.Name = entry.Name;
    result.Points = entry.Points;
    result.ExpectedOutcome = entry.Outcome;
    result.Reason = grade.Reason;
    result.Reasons = {grade.Reason};
    grade.Cases.push_back(std::move(result));
  }
  return grade;
}

// No text, or only blanks and line breaks.
bool IsEmptyText(std::u16string_view text) {
  return text.find_first_not_of(u" \t\r\n\u3000") == std::u16string_view::npos;
}

// A case that could not run gets its hint: every case of a file that did
// not assemble, the refused line's; a case whose label is missing, that
// label's. The lines are split again only for such a case.
void AddHints(std::u16string_view sourceText, const Assignment& assignment, FileGrade& grade) {
  const bool assembled = grade.Outcome != GradeOutcome::AssemblyError;
  if (!assembled && !grade.Error) return;  // too long a program: no line to look at
  std::vector<WideText> lines;
  std::optional<std::string> fileHint;
  for (std::size_t k = 0; k < grade.Cases.size() && k < assignment.Cases.size(); ++k) {
    CaseResult& result = grade.Cases[k];
    if (result.Outcome) continue;
    if (lines.empty()) lines = SplitProgramLines(sourceText);
    if (assembled) {
      result.Hint = MissingLabelsHint(assignment.Cases[k], grade.Labels, lines);
      continue;
    }
    if (!fileHint) fileHint = HintText(RefusedLineHints(grade.Error->Line, grade.Labels, lines));
    result.Hint = *fileHint;
  }
}

}  // namespace

std::size_t FileGrade::Passed() const {
  return static_cast<std::size_t>(
      std::count_if(Cases.begin(), Cases.end(), [](const CaseResult& c) { return c.Pass; }));
}

std::uint64_t FileGrade::Points() const {
  std::uint64_t points = 0;
  for (const CaseResult& result : Cases) points += result.Pass ? result.Points : 0;
  return points;
}

std::uint64_t FileGrade::MaxPoints() const {
  std::uint64_t points = 0;
  for (const CaseResult& result : Cases) points += result.Points;
  return points;
}

std::optional<PreparedCase> PrepareCase(const AssignmentCase& entry, const ProgramResult& assembled,
                                        std::string* missingReason,
                                        std::vector<std::string>* missingReasons) {
  const ResolvedCase resolved = Resolve(entry, assembled.Labels);
  if (!resolved.Missing.empty()) {
    if (missingReason) *missingReason = Join(resolved.Missing);
    if (missingReasons) *missingReasons = resolved.Missing;
    return std::nullopt;
  }
  PreparedCase prepared{assembled.Machine, StartText(resolved), resolved.Expect};
  for (const auto& [address, value] : resolved.Set) prepared.Machine.Memory()[address] = value;
  return prepared;
}

std::int64_t InAssignmentWords(std::int64_t value, int words) { return InWords(value, words); }

std::string_view GradeOutcomeName(GradeOutcome outcome) {
  switch (outcome) {
    case GradeOutcome::Graded:
      return "graded";
    case GradeOutcome::AssemblyError:
      return OutcomeName(FileOutcome::AssemblyError);
    case GradeOutcome::Unreadable:
      return OutcomeName(FileOutcome::Unreadable);
  }
  return "unknown";
}

FileGrade GradeProgramText(std::u16string_view sourceText, const Assignment& assignment) {
  // An empty file fails every case for that one reason, not for each label
  // it lacks.
  if (IsEmptyText(sourceText)) {
    return FailedGrade(assignment, GradeOutcome::Graded, std::string(kEmptyFileReason));
  }
  ProgramResult assembled = AssembleSourceText(sourceText);
  FileGrade grade;
  grade.Words = assignment.Words;
  if (assembled.Outcome == FileOutcome::AssemblyError) {
    grade = FailedGrade(assignment, GradeOutcome::AssemblyError,
                        "アセンブルエラー: " + Utf16ToUtf8(assembled.Status));
  } else {
    for (const AssignmentCase& entry : assignment.Cases) {
      grade.Cases.push_back(RunCase(entry, assembled, assignment));
    }
  }
  grade.Status = std::move(assembled.Status);
  grade.Error = std::move(assembled.Error);
  grade.Labels = std::move(assembled.Labels);
  AddHints(sourceText, assignment, grade);
  return grade;
}

std::string CaseReasonText(const CaseResult& result, const AssignmentCase& entry) {
  if (result.Pass) return {};
  std::string reason = result.Reason;
  if (!result.Hint.empty()) reason += '\n' + result.Hint;
  // Values set belong with a run's reason; a case that never ran set none.
  if (!result.Outcome || entry.Set.empty()) return reason;
  reason += "（設定: ";
  for (std::size_t k = 0; k < entry.Set.size(); ++k) {
    if (k > 0) reason += "、";
    reason += entry.Set[k].Target.Name + " = " + std::to_string(entry.Set[k].Value);
  }
  return reason + "）";
}

std::string MissingLabelsHint(const AssignmentCase& entry, const LabelTable& labels,
                              const std::vector<WideText>& lines) {
  std::vector<std::string> hints;
  const auto look = [&](const WordTarget& target) {
    if (ResolveWordTarget(target, labels)) return;
    for (std::string& hint : MissingLabelHints(ToWide(target.Label), labels, lines)) {
      if (std::find(hints.begin(), hints.end(), hint) == hints.end()) hints.push_back(hint);
    }
  };
  look(entry.Start);
  for (const WordSetting& setting : entry.Set) look(setting.Target);
  for (const WordCheck& check : entry.Expect) look(check.Target);
  return HintText(hints);
}

FileGrade UnreadableGrade(const Assignment& assignment, std::string reason) {
  return FailedGrade(assignment, GradeOutcome::Unreadable, std::move(reason));
}

}  // namespace pelmora
