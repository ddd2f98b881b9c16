// SplitSourceLine on one line of arbitrary bytes. The mnemonic is empty or
// one of the seven, the operand and a mnemonic line's label are trimmed, and
// on a line whose bytes are valid code page 932 every part is a piece of the
// line, a data line's label its very start. On a line of ASCII bytes, where
// byte and character positions agree, the split is exactly that of the plain
// sequence of searches: each mnemonic found, in table order, replaces the
// parts cut at its first occurrence.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/assembler/mnemonics.h"
#include "core/assembler/source_line.h"
#include "core/text/narrow_text.h"

namespace {

bool IsMnemonic(std::string_view text) {
  return std::any_of(pelmora::kMnemonics.begin(), pelmora::kMnemonics.end(),
                     [&](const pelmora::Mnemonic& row) { return row.Text == text; });
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool IsTrimmed(std::string_view text) {
  return text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back()));
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void CheckAsciiSplit(std::string_view line, const pelmora::SourceLineParts& parts) {
  std::string_view label, mnemonic, operand;
  for (const pelmora::Mnemonic& row : pelmora::kMnemonics) {
    const std::size_t p = line.find(row.Text);
    if (p == std::string_view::npos) continue;
    mnemonic = row.Text;
    label = Trim(line.substr(0, p));
    operand = Trim(line.substr(p + row.Text.size()));
  }
  if (mnemonic.empty()) {
    const std::size_t p = line.find(' ');
    label = p == std::string_view::npos ? std::string_view() : line.substr(0, p);
    operand = Trim(p == std::string_view::npos ? line : line.substr(p));
  }
  if (parts.Label != label || parts.Mnemonic != mnemonic || parts.Operand != operand) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const pelmora::SourceLineParts parts = pelmora::SplitSourceLine(line);
  const bool dataLine = parts.Mnemonic.empty();
  if (!IsTrimmed(parts.Operand)) std::abort();
  if (!dataLine && !IsTrimmed(parts.Label)) std::abort();

  if (IsAscii(line)) CheckAsciiSplit(line, parts);
  if (pelmora::ToNarrow(pelmora::ToWide(line)) != line) return 0;
  if (!dataLine && !IsMnemonic(parts.Mnemonic)) std::abort();
  if (!line.starts_with(dataLine ? parts.Label : std::string_view())) std::abort();
  if (dataLine && !parts.Label.empty() && line.size() == parts.Label.size()) std::abort();
  for (const std::string_view part :
       {std::string_view(parts.Label), std::string_view(parts.Mnemonic),
        std::string_view(parts.Operand)}) {
    if (line.find(part) == std::string_view::npos) std::abort();
  }
  return 0;
}
