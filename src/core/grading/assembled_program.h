// One program file's text taken through the window's assemble command, and
// what the run commands leave after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/assembler/assembler.h"
#include "core/grading/file_outcome.h"
#include "core/machine/machine.h"

namespace pelmora {

struct ProgramResult {
  FileOutcome Outcome = FileOutcome::Stopped;
  WideText Status;              // the status line text at the end
  WideText ProgramCounterText;  // the program counter field's text at the end
  std::uint64_t Instructions = 0;
  LabelTable Labels;                   // pass 1's labels, also when assembly failed
  std::optional<AssemblyError> Error;  // the assembler's first error
  std::string Reason;                  // why an edit failed (UTF-8), beside the status
  MachineState Machine;
};

// The assemble button on the source text as the open command leaves it in
// the source pane: outcome AssemblyError when it did not assemble.
ProgramResult AssembleSourceText(std::u16string_view sourceText);

}  // namespace pelmora
