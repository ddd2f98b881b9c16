/*
 * Reads a word target from a --set name or an assignment: an all-digit name becomes an address
 * checked against memory size, and any other name becomes a code page 932 label. Reading is kept
 * apart from resolving, so a target read early can be looked up in a program's label table later.
 * Every refusal is thrown as WordTargetError with its Japanese reason.
 */
#include "core/grading/word_target.h"

#include <algorithm>

#include "core/assembler/data_value.h"
#include "core/machine/machine.h"
#include "core/text/conversion_error.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

bool IsDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

WordTarget ReadWordTarget(std::string_view utf8Name) {
  WordTarget target;
  target.Name = std::string(utf8Name);
  if (utf8Name.empty()) throw WordTargetError("ラベルか番地がありません");
  // The digit test comes first, so "12" is always an address and never a label.
  if (IsDigits(utf8Name)) {
    // Leading zeros are allowed ("0006"); the digits after them must fit memory.
    const std::string_view significant =
        utf8Name.substr(std::min(utf8Name.find_first_not_of('0'), utf8Name.size() - 1));
    Cell address = 0;
    // Four digits at most keeps stoi in range; "8192" is then refused by the test below, and
    // "12345" without parsing at all.
    if (significant.size() <= 4) address = static_cast<Cell>(std::stoi(std::string(significant)));
    if (significant.size() > 4 || address >= static_cast<Cell>(kMemorySize)) {
      throw WordTargetError(std::string(kAddressRangeReason));
    }
    target.Address = address;
    return target;
  }
  const WideText wide = Utf8ToUtf16(utf8Name);
  // A label that would not survive the narrowing, or that holds U+FFFD, could never match a label
  // of the program.
  if (!IsNarrowRepresentable(wide) || wide.find(u'\uFFFD') != WideText::npos) {
    throw WordTargetError("コードページ 932 で書けない文字のラベルはプログラムにありえません");
  }
  target.Label = ToNarrow(wide);
  return target;
}

std::optional<Cell> ResolveWordTarget(const WordTarget& target, const LabelTable& labels) {
  // An address needs no lookup; only a label can come back empty.
  if (target.Address) return target.Address;
  const auto found = labels.find(target.Label);
  if (found == labels.end()) return std::nullopt;
  return found->second;
}

std::string MissingLabelReason(const WordTarget& target) {
  return "ラベル " + target.Name + " がありません";
}

Cell ReadWordValue(std::string_view text) {
  try {
    return ParseDataValue(text);
  } catch (const ConversionError&) {
    throw WordTargetError(
        "値は -2147483648〜2147483647 の 10 進数です。データ行と同じく $ や 0x の 16 "
        "進数も書けます");
  }
}

}  // namespace pelmora
