// How the processing of one program file ended.
#pragma once

#include <string_view>

#include "core/machine/run_commands.h"

namespace pelmora {

enum class FileOutcome {
  Stopped,
  AssemblyError,
  NoInstruction,
  Limit,
  InvalidProgramCounter,
  InvalidPatch,
  InvalidSet,  // the program lacks a label that --set names
  Stepped,
  Unreadable,  // the file could not be read
};

// The name used in reports: "stopped", "assembly-error", ...
std::string_view OutcomeName(FileOutcome outcome);

// The name shown to people in plain reports and feedback, in Japanese:
// "停止しました", "命令数の上限に達しました", ...
std::string_view OutcomeText(FileOutcome outcome);

FileOutcome FromRunOutcome(RunOutcome outcome);

}  // namespace pelmora
