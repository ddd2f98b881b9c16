/*
 * A two-pass assembler that writes one memory word per source line, at the line's own index. The
 * first pass, CollectLabels, maps each label to the index of the line that carries it. The second
 * pass, PassTwo, encodes every line in order using that map and calls the listener after each word
 * is stored. Assembly stops at the first failing line and returns its message; an empty text means
 * every line was written. The machine is reset before anything else happens.
 */
#include "assembler.h"

#include <string>

#include "conversion_error.h"
#include "data_value.h"
#include "messages.h"
#include "mnemonics.h"
#include "source_line.h"

namespace pelmora {
namespace {

// A stop word has no address part, only the operation code scaled by kOperationBase.
constexpr Cell kStopWord = kStop * kOperationBase;

WideText Ascii(const std::string& text) { return WideText(text.begin(), text.end()); }

WideText MissingLabelMessage(const NarrowText& operand, std::size_t line) {
  return ToWide(operand) + u"はありません : " + Ascii(std::to_string(line));
}

WideText InvalidOperandMessage(std::size_t line) {
  return u"オペランドが不正です : " + Ascii(std::to_string(line));
}

// Operation code of a mnemonic text, 0 when it is not one of the seven.
int OperationCodeOf(const NarrowText& mnemonic) {
  for (const Mnemonic& row : kMnemonics) {
    if (mnemonic == row.Text) return row.OperationCode;
  }
  return 0;
}

class PassTwo {
 public:
  PassTwo(const LabelTable& labels, MachineState& machine, AssemblyListener* listener)
      : labels_(labels), machine_(machine), listener_(listener) {}

  // Writes the word of one line; returns the error message, or empty.
  WideText Write(const NarrowText& line, std::size_t index) {
    const SourceLineParts parts = SplitSourceLine(line);
    const int code = OperationCodeOf(parts.Mnemonic);
    Cell word = 0;
    if (code == kStop) {
      word = kStopWord;
    } else if (code != 0) {
      const auto label = labels_.find(parts.Operand);
      if (label == labels_.end()) return MissingLabelMessage(parts.Operand, index);
      // The word is the operation code scaled by kOperationBase plus the label's line index as the
      // address.
      word = code * kOperationBase + label->second;
    } else {
      try {
        word = ParseDataValue(parts.Operand);
      } catch (const ConversionError&) {
        return InvalidOperandMessage(index);
      }
    }
    // A word is stored only after its line encodes. When a later line fails, the words of earlier
    // lines stay in memory.
    machine_.Memory()[index] = word;
    if (listener_) listener_->WordWritten(static_cast<Cell>(index));
    return {};
  }

 private:
  const LabelTable& labels_;
  MachineState& machine_;
  AssemblyListener* listener_;
};

}  // namespace

LabelTable CollectLabels(const std::vector<NarrowText>& lines) {
  LabelTable labels;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    NarrowText label = SplitSourceLine(lines[k]).Label;
    // If two lines carry the same label, the later line's index overwrites the earlier one, so the
    // last definition wins.
    if (!label.empty()) labels[std::move(label)] = static_cast<Cell>(k);
  }
  return labels;
}

WideText AssembleProgram(const std::vector<WideText>& lines, MachineState& machine,
                         AssemblyListener* listener) {
  machine.Reset();
  if (listener) listener->MachineWasReset();
  // The length check comes after the reset, so a program that is too long still leaves the machine
  // cleared and the listener told.
  if (lines.size() > kMaxProgramLines) return WideText(kProgramTooLongMessage);

  std::vector<NarrowText> narrow;
  narrow.reserve(lines.size());
  for (const WideText& line : lines) narrow.push_back(ToNarrow(line));

  const LabelTable labels = CollectLabels(narrow);
  PassTwo pass(labels, machine, listener);
  for (std::size_t index = 0; index < narrow.size(); ++index) {
    WideText error = pass.Write(narrow[index], index);
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace pelmora
