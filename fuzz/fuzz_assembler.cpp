// The whole assembler on a file of arbitrary bytes, decoded as the open
// command decodes it and cut into the pane's lines. Whatever the program, the
// registers stay 0, words are written in line order from address 0 and
// nowhere else, and the status line is empty exactly when every line was
// written. The program split agrees with the pane's lines up to one past
// the most a program holds, and an error names its texts by at most 200
// characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/assembler/assembler.h"
#include "core/files/source_file.h"
#include "core/machine/machine.h"
#include "core/text/shown_text.h"

namespace {

// The pane's lines: CR LF separates them, and a final line break opens no
// further line.
std::vector<pelmora::WideText> PaneLines(std::u16string_view text) {
  std::vector<pelmora::WideText> lines;
  while (!text.empty()) {
    const std::size_t end = text.find(u"\r\n");
    lines.emplace_back(text.substr(0, end));
    if (end == std::u16string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  return lines;
}

class WriteLog : public pelmora::AssemblyListener {
 public:
  void MachineWasReset() override {
    if (resets_++ != 0 || written_ != 0) std::abort();
  }
  void WordWritten(pelmora::Cell address) override {
    if (resets_ != 1 || address != static_cast<pelmora::Cell>(written_)) std::abort();
    ++written_;
  }
  std::size_t Written() const { return written_; }

 private:
  int resets_ = 0;
  std::size_t written_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pelmora::WideText text = pelmora::DecodeSourceFile(bytes);
  const std::vector<pelmora::WideText> lines = PaneLines(text);
  const std::vector<pelmora::WideText> program = pelmora::SplitProgramLines(text);
  if (program.size() != std::min(lines.size(), pelmora::kMaxProgramLines + 1)) std::abort();
  if (!std::equal(program.begin(), program.end(), lines.begin())) std::abort();

  pelmora::MachineState machine;
  machine.Cells.fill(-1);
  WriteLog log;
  const pelmora::AssemblyResult result = pelmora::AssembleProgram(lines, machine, &log);
  const pelmora::WideText& status = result.Status;
  if (result.Error) {
    // Two code units a code point at most, and the mark.
    constexpr std::size_t kMostUnits = 2 * pelmora::kShownTextLength + 1;
    if (result.Error->LineText.size() > kMostUnits) std::abort();
    const auto& label = result.Error->MissingLabel;
    if (label && (label->size() > kMostUnits || !status.starts_with(*label))) std::abort();
  }

  if (status.empty() != (log.Written() == lines.size())) std::abort();
  if (machine.Accumulator() != 0 || machine.ProgramCounter() != 0) std::abort();
  for (std::size_t i = log.Written(); i < pelmora::kMemorySize; ++i) {
    if (machine.Memory()[i] != 0) std::abort();
  }
  return 0;
}
