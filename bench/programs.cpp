/*
 * Builds the benchmark programs as lists of wide lines, joins such lists into one text, and
 * assembles them into a machine image. The image step aborts the whole process when the assembler
 * reports an error, so no figure is ever measured on a program that did not assemble.
 */
#include "programs.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/assembler/assembler.h"

namespace pelmora_bench {
namespace {

// Copies each char into one UTF-16 unit, so only ASCII keeps its meaning; every line built in this
// file is ASCII.
pelmora::WideText Wide(const std::string& text) {
  return pelmora::WideText(text.begin(), text.end());
}

}  // namespace

Lines CountdownProgram() {
  return {
      u"Top  load N",   u"     subtract One", u"     store N", u"     jump minus Done",
      u"     jump Top", u"Done stop",         u"N    1999999", u"One  1",
  };
}

Lines EndlessProgram() { return {u"Top  jump Top"}; }

Lines LongProgram() {
  static constexpr const char* kForms[] = {"load", "store",      "add",  "subtract",
                                           "jump", "jump minus", "stop", nullptr};
  Lines lines;
  lines.reserve(kLongProgramLines);
  for (std::size_t i = 0; i < kLongProgramLines; ++i) {
    // kForms has eight entries and the eighth is null, so every eighth line (i = 7, 15, ...) is a
    // data line.
    const char* mnemonic = kForms[i % 8];
    // Taken modulo kLongProgramLines, so it always names an existing label: i = 1 gives 48, so the
    // line reads "L1   store  L48".
    const std::size_t target = (i * 37 + 11) % kLongProgramLines;
    std::string line = "L";
    line += std::to_string(i);
    line += "   ";
    if (mnemonic == nullptr) {
      // The cast keeps the arithmetic signed; on the unsigned i, 7 * 3 - 5000 would wrap instead
      // of giving -4979.
      line += std::to_string(static_cast<long>(i) * 3 - 5000);
    } else {
      line += std::string(mnemonic) + "  L" + std::to_string(target);
    }
    lines.push_back(Wide(line));
  }
  return lines;
}

pelmora::WideText JoinLines(const Lines& lines, std::u16string_view lineBreak) {
  pelmora::WideText text;
  for (const pelmora::WideText& line : lines) {
    text += line;
    // A break follows every line, the last one included; an empty list gives empty text.
    text += lineBreak;
  }
  return text;
}

pelmora::MachineState AssembledImage(const Lines& lines) {
  pelmora::MachineState machine;
  const pelmora::WideText error = pelmora::AssembleProgram(lines, machine).Status;
  if (!error.empty()) {
    std::fprintf(stderr, "a benchmark program does not assemble: %s\n",
                 pelmora::ToNarrow(error).c_str());
    std::abort();
  }
  return machine;
}

}  // namespace pelmora_bench
