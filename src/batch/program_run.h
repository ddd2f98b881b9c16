// One program file's text taken through the window's commands: assemble, the
// memory patches, then start once or step a number of times.
#pragma once

#include <cstdint>
#include <string_view>

#include "batch/batch_options.h"
#include "batch/file_outcome.h"
#include "core/machine/machine.h"

namespace pelmora::batch {

struct ProgramResult {
  FileOutcome Outcome = FileOutcome::Stopped;
  WideText Status;              // the status line text at the end
  WideText ProgramCounterText;  // the program counter field's text at the end
  std::uint64_t Instructions = 0;
  MachineState Machine;
};

// The source text as the open command leaves it in the source pane.
ProgramResult RunProgramText(std::u16string_view sourceText, const BatchOptions& options);

}  // namespace pelmora::batch
