#include "batch/plain_report.h"

#include "core/grading/label_list.h"
#include "core/machine/memory_row.h"
#include "core/text/file_name_text.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"

namespace pelmora::batch {

std::string PlainLabels(const LabelTable& labels) {
  std::string text = "labels:";
  for (const LabelEntry& entry : LabelsByAddress(labels, true)) {
    text += ' ' + entry.Name + '=' + FormatAddress(entry.Address);
  }
  return text;
}

// The registers appear as their fields show them: the accumulator field
// always holds FormatWord of the accumulator, the program counter field
// holds the text the last command left there. The decimal values in
// parentheses are those of the cells.
void WritePlainReport(std::ostream& out, std::string_view fileName, const ProgramResult& result) {
  const MachineState& machine = result.Machine;
  out << "file: " << ShownFileName(fileName) << '\n';
  if (!result.Status.empty()) out << "status: " << EscapedText(Utf16ToUtf8(result.Status)) << '\n';
  out << "outcome: " << OutcomeName(result.Outcome) << '\n';
  if (!result.Reason.empty()) out << "reason: " << EscapedText(result.Reason) << '\n';
  if (result.Error) {
    out << "error line: " << result.Error->Line << " (editor line " << result.Error->Line + 1
        << "): \"" << EscapedText(Utf16ToUtf8(result.Error->LineText)) << "\"\n";
  }
  out << PlainLabels(result.Labels) << '\n'
      << "accumulator: " << FormatWord(machine.Accumulator()) << " (" << machine.Accumulator()
      << ")\n"
      << "program counter: " << Utf16ToUtf8(result.ProgramCounterText) << " ("
      << machine.ProgramCounter() << ")\n"
      << "instructions: " << result.Instructions << '\n'
      << "memory:\n";
  for (std::size_t address = 0; address < kMemorySize; ++address) {
    const Cell word = machine.Memory()[address];
    if (word == 0) continue;
    // The row shows only the low sixteen bits; the decimal value shows the whole cell.
    out << FormatMemoryRow(machine, static_cast<Cell>(address)) << " (" << word << ")\n";
  }
}

void WritePlainUnreadable(std::ostream& out, std::string_view fileName, std::string_view reason) {
  out << "file: " << ShownFileName(fileName) << '\n'
      << "outcome: " << OutcomeName(FileOutcome::Unreadable) << '\n'
      << "reason: " << reason << '\n';
}

}  // namespace pelmora::batch
