/*
 * Decides which source lines a window marks. Assembled keeps a copy of the source text, its line
 * count, whether it succeeded and the error line. For and LineOf compare the current source with
 * that copy, so line marks appear only while the text is unchanged. Forget drops the copy, and
 * then no line is marked.
 */
#include "core/session/program_marks.h"

#include "core/machine/run_commands.h"

namespace pelmora {

std::optional<Cell> NextInstructionAddress(std::u16string_view programCounterText) {
  const std::optional<Cell> pc = ReadProgramCounter(programCounterText);
  // Rejects program counter values at or past kMemorySize.
  if (pc && *pc < static_cast<Cell>(kMemorySize)) return pc;
  return std::nullopt;
}

void ProgramMarks::Assembled(std::u16string_view sourceText, std::size_t lineCount,
                             const AssemblyResult& result) {
  assembledText_ = WideText(sourceText);
  lineCount_ = lineCount;
  // An assembly that reports any status, even without an Error, counts as failed.
  succeeded_ = result.Status.empty();
  errorLine_.reset();
  if (result.Error) errorLine_ = result.Error->Line;
}

void ProgramMarks::Forget() {
  assembledText_.reset();
  errorLine_.reset();
  succeeded_ = false;
}

MarkedLines ProgramMarks::For(std::u16string_view programCounterText,
                              std::u16string_view sourceText) const {
  MarkedLines marks;
  marks.MemoryAddress = NextInstructionAddress(programCounterText);
  marks.NextLine = LineOf(marks.MemoryAddress, sourceText);
  if (assembledText_ && sourceText == *assembledText_ && !succeeded_) marks.ErrorLine = errorLine_;
  return marks;
}

std::optional<std::size_t> ProgramMarks::LineOf(std::optional<Cell> address,
                                                std::u16string_view sourceText) const {
  // After an edit the lines no longer need be the words in memory.
  if (!assembledText_ || sourceText != *assembledText_ || !succeeded_) return std::nullopt;
  if (!address || *address < 0 || static_cast<std::size_t>(*address) >= lineCount_) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(*address);
}

}  // namespace pelmora
