/*
 * Splits a narrow source line by searching it for each mnemonic's wide form through
 * BytePositionSearch. Each mnemonic found overwrites the parts set by earlier rows, so the last
 * one in table order decides the split. A line with no mnemonic is cut at its first space instead.
 */
#include "core/assembler/source_line.h"

#include <array>
#include <cstddef>

#include "core/assembler/mnemonics.h"
#include "core/text/byte_position_search.h"
#include "core/text/text_primitives.h"

namespace pelmora {
namespace {

// The mnemonics in their wide form, in table order, made once.
const std::array<WideText, kMnemonics.size()>& WideMnemonics() {
  static const auto table = [] {
    std::array<WideText, kMnemonics.size()> wide;
    for (std::size_t i = 0; i < kMnemonics.size(); ++i) {
      wide[i] = WidenAscii(kMnemonics[i].Text);
    }
    return wide;
  }();
  return table;
}

}  // namespace

SourceLineParts SplitSourceLine(std::string_view line) {
  const auto length = static_cast<std::ptrdiff_t>(line.size());
  const BytePositionSearch search(line);
  SourceLineParts parts;
  for (std::size_t row = 0; row < kMnemonics.size(); ++row) {
    const std::ptrdiff_t p = search.Find(WideMnemonics()[row]);
    // A result of 0 means not found; positions start at 1, so the label is the p-1 characters
    // before the match. For "N  store C", "store" is at 4: label "N  " trims to "N", and the
    // operand starts at 9 and trims to "C".
    if (p == 0) continue;
    const auto n = static_cast<std::ptrdiff_t>(kMnemonics[row].Text.size());
    parts.Mnemonic = SubText(line, p, n);
    parts.Label = TrimText(SubText(line, 1, p - 1));
    parts.Operand = TrimText(SubText(line, p + n, length - p - n + 1));
  }
  if (!parts.Mnemonic.empty()) return parts;

  const std::ptrdiff_t p = search.Find(u" ");
  parts.Label = SubText(line, 1, p - 1);
  parts.Operand = TrimText(SubText(line, p, length - p + 1));
  return parts;
}

}  // namespace pelmora
