#include "batch/json_report.h"

#include "batch/json_string.h"
#include "core/text/unicode_text.h"

namespace pelmora::batch {

void WriteJsonReport(std::ostream& out, std::string_view fileName, const ProgramResult& result) {
  const MachineState& machine = result.Machine;
  out << "{\"file\":" << JsonString(fileName)                        //
      << ",\"status\":" << JsonString(Utf16ToUtf8(result.Status))    //
      << ",\"outcome\":" << JsonString(OutcomeName(result.Outcome))  //
      << ",\"instructions\":" << result.Instructions                 //
      << ",\"accumulator\":" << machine.Accumulator()                //
      << ",\"programCounter\":" << machine.ProgramCounter() << ",\"memory\":[";
  for (std::size_t address = 0; address < kMemorySize; ++address) {
    if (address != 0) out << ',';
    out << machine.Memory()[address];
  }
  out << "]}\n";
}

}  // namespace pelmora::batch
