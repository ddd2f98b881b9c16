/*
 * Renders memory words as text for the views. DecodeWord splits a word through DecodeOperation and
 * OperandAddress and names the address with any labels. InstructionFieldsText shows the raw bit
 * fields. ReadWord chooses between signed decimal and DecodeWord by the word's kind from the last
 * assembly.
 */
#include "core/assembler/word_decoder.h"

#include <string>

#include "core/assembler/mnemonics.h"
#include "core/text/number_text.h"

namespace pelmora {
namespace {

// The labels that name the address, or empty.
WideText LabelsOf(Cell address, const LabelTable& labels) {
  WideText names;
  for (const auto& [label, line] : labels) {
    if (line != address) continue;
    if (!names.empty()) names += u", ";
    names += ToWide(label);
  }
  return names;
}

}  // namespace

WideText DecodeWord(Cell word, const LabelTable& labels) {
  const Operation operation = DecodeOperation(word);
  if (operation == Operation::None) return u"data " + FormatDecimal(word);
  // Operation value n maps to table row n-1; code 0 returned as data above.
  const std::string_view mnemonic = kMnemonics[static_cast<std::size_t>(operation) - 1].Text;
  if (operation == Operation::Stop) return WidenAscii(mnemonic);
  const Cell address = OperandAddress(word);
  WideText text = WidenAscii(mnemonic) + u' ' + FormatDecimal(address);
  const WideText names = LabelsOf(address, labels);
  if (!names.empty()) text += u" (" + names + u')';
  return text;
}

WideText InstructionFieldsText(Cell word) {
  const WideText bits = WidenAscii(FormatWord(word));
  // The first three of FormatWord's binary digits are the operation code, the remaining ones the
  // address.
  return u"命令コード " + bits.substr(0, 3) + u"、番地 " + bits.substr(3);
}

WideText ReadWord(Cell word, WordKind kind, const LabelTable& labels) {
  if (kind == WordKind::Data) return FormatDecimal(word);
  return DecodeWord(word, labels);
}

}  // namespace pelmora
