// Which memory word and which source line a window marks: the next
// instruction, as the program counter field names it, and the line of the
// last assembly's error. A line's index is its word's address, so the
// source marks hold only while the source is the text that was assembled.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/assembler/assembler.h"
#include "core/machine/machine.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// The address of the next instruction: the program counter text read as
// binary digits (empty is 0), when it lies in memory, 0 to 8191.
std::optional<Cell> NextInstructionAddress(std::u16string_view programCounterText);

struct MarkedLines {
  std::optional<Cell> MemoryAddress;     // the memory word to mark, wherever it is
  std::optional<std::size_t> NextLine;   // the source line of that word
  std::optional<std::size_t> ErrorLine;  // the line the error message names
};

class ProgramMarks {
 public:
  // After an assembly of `sourceText` (lines separated by CR LF), whose
  // `lineCount` lines the assembler read, with its result.
  void Assembled(std::u16string_view sourceText, std::size_t lineCount,
                 const AssemblyResult& result);
  // Forgets the assembly, as when the source is replaced by another program.
  void Forget();

  // The marks for the program counter text and the source as it is now.
  MarkedLines For(std::u16string_view programCounterText, std::u16string_view sourceText) const;
  // The source line of a memory word, while the source is the text that
  // was assembled without an error and has a line for it.
  std::optional<std::size_t> LineOf(std::optional<Cell> address,
                                    std::u16string_view sourceText) const;

 private:
  std::optional<WideText> assembledText_;  // present after an assembly
  std::size_t lineCount_ = 0;
  bool succeeded_ = false;
  std::optional<std::size_t> errorLine_;
};

}  // namespace pelmora
