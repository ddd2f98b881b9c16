/*
 * Assembles a program into memory in two passes and reports the outcome as an AssemblyResult. The
 * result holds a status text, a structured error for the first failing line, the label table, and
 * the kinds of the words written. CollectLabels maps labels to line indices and records which
 * lines have a mnemonic. PassTwo then runs AssembleLine for each line in turn, storing each word
 * at the line's index and telling the listener. AssembleLine is public, so a single line can be
 * encoded against any label table without touching a machine.
 */
#include "core/assembler/assembler.h"

#include <string>

#include "core/assembler/data_value.h"
#include "core/assembler/mnemonics.h"
#include "core/assembler/source_line.h"
#include "core/files/source_file.h"
#include "core/messages.h"
#include "core/text/conversion_error.h"
#include "core/text/number_text.h"
#include "core/text/shown_text.h"

namespace pelmora {
namespace {

constexpr Cell kStopWord = BaseValue(Operation::Stop);

// "X はありません : 7" for a missing label, "オペランドが不正です : 7" else.
WideText ErrorMessage(const AssemblyError& error) {
  // The line number in the message is the 0-based line index, the same number the word's address
  // has.
  const WideText line = FormatDecimal(error.Line);
  if (error.MissingLabel) return *error.MissingLabel + u"はありません : " + line;
  return u"オペランドが不正です : " + line;
}

// Operation of a mnemonic text, None when it is not one of the seven.
Operation OperationOf(const NarrowText& mnemonic) {
  for (const Mnemonic& row : kMnemonics) {
    if (mnemonic == row.Text) return row.Code;
  }
  return Operation::None;
}

class PassTwo {
 public:
  PassTwo(const LabelTable& labels, MachineState& machine, AssemblyListener* listener)
      : labels_(labels), machine_(machine), listener_(listener) {}

  // Writes the word of one line; returns the error, or nothing.
  std::optional<AssemblyError> Write(const NarrowText& line, std::size_t index) {
    Cell word = 0;
    if (std::optional<AssemblyError> error = AssembleLine(line, index, labels_, word)) {
      return error;
    }
    machine_.Memory()[index] = word;
    if (listener_) listener_->WordWritten(static_cast<Cell>(index));
    return std::nullopt;
  }

 private:
  const LabelTable& labels_;
  MachineState& machine_;
  AssemblyListener* listener_;
};

}  // namespace

std::vector<WideText> SplitProgramLines(std::u16string_view text) {
  return SplitSourceLines(text, kMaxProgramLines + 1);
}

std::optional<AssemblyError> AssembleLine(const NarrowText& line, std::size_t index,
                                          const LabelTable& labels, Cell& word) {
  const SourceLineParts parts = SplitSourceLine(line);
  const Operation operation = OperationOf(parts.Mnemonic);
  // A stop needs no label, so its operand is never looked up.
  if (operation == Operation::Stop) {
    word = kStopWord;
  } else if (operation != Operation::None) {
    const auto label = labels.find(parts.Operand);
    // The error keeps the operand as the text to show, and ErrorMessage then reports it as a
    // missing label.
    if (label == labels.end()) return AssemblyError{index, {}, ShownText(ToWide(parts.Operand))};
    word = BaseValue(operation) + label->second;
  } else {
    try {
      word = ParseDataValue(parts.Operand);
    } catch (const ConversionError&) {
      // Leaving the label out is what makes ErrorMessage report an invalid operand instead of a
      // missing label.
      return AssemblyError{index, {}, std::nullopt};
    }
  }
  return std::nullopt;
}

LabelTable CollectLabels(const std::vector<NarrowText>& lines, AddressSet* instructionLines) {
  LabelTable labels;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SourceLineParts parts = SplitSourceLine(lines[k]);
    if (!parts.Label.empty()) labels[std::move(parts.Label)] = static_cast<Cell>(k);
    // Any line with a non-empty mnemonic field is recorded, whether or not it names one of the
    // seven operations and whether or not it later encodes.
    if (instructionLines && !parts.Mnemonic.empty()) instructionLines->Add(static_cast<Cell>(k));
  }
  return labels;
}

AssemblyResult AssembleProgram(const std::vector<WideText>& lines, MachineState& machine,
                               AssemblyListener* listener) {
  AssemblyResult result;
  machine.Reset();
  if (listener) listener->MachineWasReset();
  // The check runs after the reset, so a refused program still leaves the machine cleared. The
  // result keeps empty labels and kinds.
  if (lines.size() > kMaxProgramLines) {
    result.Status = kProgramTooLongMessage;
    return result;
  }

  std::vector<NarrowText> narrow;
  narrow.reserve(lines.size());
  for (const WideText& line : lines) narrow.push_back(ToNarrow(line));

  AddressSet instructionLines;
  result.Labels = CollectLabels(narrow, &instructionLines);
  PassTwo pass(result.Labels, machine, listener);
  for (std::size_t index = 0; index < narrow.size(); ++index) {
    if (std::optional<AssemblyError> error = pass.Write(narrow[index], index)) {
      // The line text shown in the error comes from the original wide line, not from the narrowed
      // copy that was parsed.
      error->LineText = ShownText(lines[index]);
      result.Status = ErrorMessage(*error);
      result.Error = std::move(error);
      // Kinds is built with the failing index where a full assembly passes the line count,
      // matching the words already written.
      result.Kinds = WordKinds(instructionLines, index);
      return result;
    }
  }
  // Reached only when every line was written. Status and Error stay unset, which marks success.
  result.Kinds = WordKinds(instructionLines, narrow.size());
  return result;
}

}  // namespace pelmora
