#include "core/assembler/source_line.h"

#include <array>
#include <cstddef>

#include "core/assembler/mnemonics.h"
#include "core/text/text_primitives.h"

namespace pelmora {
namespace {

// Searches the wide form of the line and turns the position found into the
// byte position at which that character begins in the narrow line; 0 when
// the pattern is absent.
class LineSearch {
 public:
  explicit LineSearch(std::string_view line) : wide_(ToWide(line)) {}

  std::ptrdiff_t BytePositionOf(std::u16string_view pattern) const {
    const std::size_t found = wide_.find(pattern);
    if (found == WideText::npos) return 0;
    return static_cast<std::ptrdiff_t>(NarrowLength(found)) + 1;
  }

 private:
  std::size_t NarrowLength(std::size_t units) const {
    const std::u16string_view prefix(wide_.data(), units);
    bool ascii = true;
    for (char16_t c : prefix) ascii = ascii && c < 0x80;
    return ascii ? units : ToNarrow(prefix).size();
  }

  WideText wide_;
};

// The mnemonics in their wide form, in table order, made once.
const std::array<WideText, kMnemonics.size()>& WideMnemonics() {
  static const auto table = [] {
    std::array<WideText, kMnemonics.size()> wide;
    for (std::size_t i = 0; i < kMnemonics.size(); ++i) {
      wide[i] = WideText(kMnemonics[i].Text.begin(), kMnemonics[i].Text.end());
    }
    return wide;
  }();
  return table;
}

}  // namespace

SourceLineParts SplitSourceLine(std::string_view line) {
  const auto length = static_cast<std::ptrdiff_t>(line.size());
  const LineSearch search(line);
  SourceLineParts parts;
  for (std::size_t row = 0; row < kMnemonics.size(); ++row) {
    const std::ptrdiff_t p = search.BytePositionOf(WideMnemonics()[row]);
    if (p == 0) continue;
    const auto n = static_cast<std::ptrdiff_t>(kMnemonics[row].Text.size());
    parts.Mnemonic = SubText(line, p, n);
    parts.Label = TrimText(SubText(line, 1, p - 1));
    parts.Operand = TrimText(SubText(line, p + n, length - p - n + 1));
  }
  if (!parts.Mnemonic.empty()) return parts;

  const std::ptrdiff_t p = search.BytePositionOf(u" ");
  parts.Label = SubText(line, 1, p - 1);
  parts.Operand = TrimText(SubText(line, p, length - p + 1));
  return parts;
}

}  // namespace pelmora
