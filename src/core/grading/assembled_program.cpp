/*
 * Assembles a source text into a new ProgramResult's machine, moves the assembler's status, labels
 * and error into that result, formats the program counter, and marks a non-empty status as an
 * assembly error.
 */
#include "core/grading/assembled_program.h"

#include "core/assembler/assembler.h"
#include "core/text/number_text.h"

namespace pelmora {

ProgramResult AssembleSourceText(std::u16string_view sourceText) {
  ProgramResult result;
  AssemblyResult assembly = AssembleProgram(SplitProgramLines(sourceText), result.Machine);
  result.Status = std::move(assembly.Status);
  result.Labels = std::move(assembly.Labels);
  result.Error = std::move(assembly.Error);
  result.ProgramCounterText = ToWide(FormatWord(result.Machine.ProgramCounter()));
  if (!result.Status.empty()) result.Outcome = FileOutcome::AssemblyError;
  return result;
}

}  // namespace pelmora
