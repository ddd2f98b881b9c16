// The two-pass assembler: pass 1 collects the labels, pass 2 writes one word
// per source line at the address equal to the line's index.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/assembler/label_table.h"
#include "core/assembler/word_kinds.h"
#include "core/machine/machine.h"
#include "core/text/narrow_text.h"

namespace pelmora {

constexpr std::size_t kMaxProgramLines = kMemorySize;

// Told what the assembler changed, so a view can follow.
class AssemblyListener {
 public:
  virtual ~AssemblyListener() = default;
  virtual void MachineWasReset() = 0;
  virtual void WordWritten(Cell address) = 0;
};

// The lines of a program's whole text as SplitSourceLines gives them, but
// no more than one past the most a program may hold: enough for
// AssembleProgram to refuse a longer program, without splitting a huge text
// whole.
std::vector<WideText> SplitProgramLines(std::u16string_view text);

// Pass 1 over narrow source lines; it also marks in `instructionLines` the
// lines that hold a mnemonic.
LabelTable CollectLabels(const std::vector<NarrowText>& lines,
                         AddressSet* instructionLines = nullptr);

// The first error of an assembly, beside its message. Both texts are cut
// by ShownText, as the message shows the label, so that a report never
// echoes a huge line whole.
struct AssemblyError {
  std::size_t Line = 0;                  // 0-based index, the word's address
  WideText LineText;                     // the line as the source holds it
  std::optional<WideText> MissingLabel;  // the operand that is no label
};

// Pass 2 on one line, at address index: sets word and returns nothing, or
// returns the error (its LineText left empty) when the line is refused.
std::optional<AssemblyError> AssembleLine(const NarrowText& line, std::size_t index,
                                          const LabelTable& labels, Cell& word);

struct AssemblyResult {
  WideText Status;                     // the status line text: empty on success, else the message
  LabelTable Labels;                   // pass 1's labels, known even when pass 2 fails
  std::optional<AssemblyError> Error;  // absent on success and for a too-long program
  // The kinds of the words that lines wrote: every line's on success, those
  // before the refused line after an error, none for a too-long program.
  WordKinds Kinds;
};

// Resets the machine, then assembles the lines. A program of more than 8192
// lines is not assembled at all, and has no labels.
AssemblyResult AssembleProgram(const std::vector<WideText>& lines, MachineState& machine,
                               AssemblyListener* listener = nullptr);

}  // namespace pelmora
