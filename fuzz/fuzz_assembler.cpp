// The whole assembler on a file of arbitrary bytes, decoded as the open
// command decodes it and cut into the pane's lines. Whatever the program, the
// registers stay 0, words are written in line order from address 0 and
// nowhere else, and the status line is empty exactly when every line was
// written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/assembler/assembler.h"
#include "core/files/source_file.h"
#include "core/machine/machine.h"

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
  const std::vector<pelmora::WideText> lines = PaneLines(pelmora::DecodeSourceFile(bytes));

  pelmora::MachineState machine;
  machine.Cells.fill(-1);
  WriteLog log;
  const pelmora::WideText status = pelmora::AssembleProgram(lines, machine, &log).Status;

  if (status.empty() != (log.Written() == lines.size())) std::abort();
  if (machine.Accumulator() != 0 || machine.ProgramCounter() != 0) std::abort();
  for (std::size_t i = log.Written(); i < pelmora::kMemorySize; ++i) {
    if (machine.Memory()[i] != 0) std::abort();
  }
  return 0;
}
