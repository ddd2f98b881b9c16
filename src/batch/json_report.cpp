/*
 * Writes each file's result as one JSON object on one line: strings go through JsonString, the
 * assembly error and labels through the core's record writers, and numbers are written unquoted. A
 * file that could not be read gets a shorter object.
 */
#include "batch/json_report.h"

#include "core/classwork/class_records.h"
#include "core/text/file_name_text.h"
#include "core/text/json_string.h"
#include "core/text/unicode_text.h"

namespace pelmora::batch {

void WriteJsonReport(std::ostream& out, std::string_view fileName, const ProgramResult& result) {
  const MachineState& machine = result.Machine;
  out << "{\"file\":" << JsonString(FileNameText(fileName))          //
      << ",\"status\":" << JsonString(Utf16ToUtf8(result.Status))    //
      << ",\"outcome\":" << JsonString(OutcomeName(result.Outcome))  //
      << ",\"reason\":" << JsonString(result.Reason)                 //
      << ",\"error\":" << JsonAssemblyError(result.Error)            //
      << ",\"labels\":" << JsonLabels(result.Labels)                 //
      << ",\"instructions\":" << result.Instructions                 //
      << ",\"accumulator\":" << machine.Accumulator()                //
      << ",\"programCounter\":" << machine.ProgramCounter() << ",\"memory\":[";
  // Every one of the kMemorySize cells is written, zeros included, so a word's address is its
  // index in the array.
  for (std::size_t address = 0; address < kMemorySize; ++address) {
    if (address != 0) out << ',';
    out << machine.Memory()[address];
  }
  out << "]}\n";
}

// Uses the same file, outcome and reason keys as WriteJsonReport, with no registers, labels or
// memory.
void WriteJsonUnreadable(std::ostream& out, std::string_view fileName, std::string_view reason) {
  out << "{\"file\":" << JsonString(FileNameText(fileName))
      << ",\"outcome\":" << JsonString(OutcomeName(FileOutcome::Unreadable))
      << ",\"reason\":" << JsonString(reason) << "}\n";
}

}  // namespace pelmora::batch
