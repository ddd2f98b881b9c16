#include "batch/file_run.h"

#include <optional>
#include <utility>

#include "core/machine/memory_patch.h"
#include "core/session/session.h"

namespace pelmora::batch {
namespace {

// The field texts after a run or a step, as the window shows them.
void FollowCycle(const RunReport& report, ProgramResult& result) {
  result.Instructions += report.Instructions;
  if (report.Status) result.Status = *report.Status;
  if (std::optional<WideText> text = ProgramCounterTextAfter(report, result.Machine)) {
    result.ProgramCounterText = std::move(*text);
  }
}

void Start(const BatchOptions& options, ProgramResult& result) {
  const RunReport report =
      RunProgram(result.Machine, result.ProgramCounterText, options.InstructionLimit);
  FollowCycle(report, result);
  result.Outcome = FromRunOutcome(report.Outcome);
}

void Step(std::uint64_t count, ProgramResult& result) {
  result.Outcome = FileOutcome::Stepped;
  for (std::uint64_t i = 0; i < count; ++i) {
    const RunReport report = StepProgram(result.Machine, result.ProgramCounterText);
    FollowCycle(report, result);
    if (report.Outcome != RunOutcome::Stepped) {
      result.Outcome = FromRunOutcome(report.Outcome);
      return;
    }
  }
}

// A patch goes through the patch command, which also clears the status
// line; a setting writes the whole cell, as a data line would. Returns false
// when the edit could not be made.
bool ApplyEdit(const MemoryEdit& edit, ProgramResult& result) {
  if (const auto* patch = std::get_if<WideText>(&edit)) {
    const PatchReport report = ApplyMemoryPatch(result.Machine, *patch);
    result.Status = report.Status;
    if (report.WrittenAddress) return true;
    result.Outcome = FileOutcome::InvalidPatch;
    return false;
  }
  const WordSetting& setting = std::get<WordSetting>(edit);
  const std::optional<Cell> address = ResolveWordTarget(setting.Target, result.Labels);
  if (!address) {
    result.Outcome = FileOutcome::InvalidSet;
    result.Reason = MissingLabelReason(setting.Target);
    return false;
  }
  result.Machine.Memory()[*address] = setting.Value;
  return true;
}

}  // namespace

ProgramResult RunProgramText(std::u16string_view sourceText, const BatchOptions& options) {
  ProgramResult result = AssembleSourceText(sourceText);
  if (result.Outcome == FileOutcome::AssemblyError) return result;
  for (const MemoryEdit& edit : options.Edits) {
    if (!ApplyEdit(edit, result)) return result;
  }
  if (options.ProgramCounterText) result.ProgramCounterText = *options.ProgramCounterText;
  if (options.Steps) {
    Step(*options.Steps, result);
  } else {
    Start(options, result);
  }
  return result;
}

}  // namespace pelmora::batch
