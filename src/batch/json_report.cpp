#include "batch/json_report.h"

#include "batch/json_string.h"
#include "core/grading/label_list.h"
#include "core/text/file_name_text.h"
#include "core/text/unicode_text.h"

namespace pelmora::batch {

std::string JsonLabels(const LabelTable& labels) {
  std::string json = "{";
  for (const LabelEntry& entry : LabelsByAddress(labels)) {
    if (json.size() > 1) json += ',';
    json += JsonString(entry.Name) + ':' + std::to_string(entry.Address);
  }
  return json + '}';
}

std::string JsonAssemblyError(const std::optional<AssemblyError>& error) {
  if (!error) return "null";
  return "{\"line\":" + std::to_string(error->Line) +
         ",\"lineNumber\":" + std::to_string(error->Line + 1) +
         ",\"text\":" + JsonString(Utf16ToUtf8(error->LineText)) + ",\"missingLabel\":" +
         (error->MissingLabel ? JsonString(Utf16ToUtf8(*error->MissingLabel)) : "null") + '}';
}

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
  for (std::size_t address = 0; address < kMemorySize; ++address) {
    if (address != 0) out << ',';
    out << machine.Memory()[address];
  }
  out << "]}\n";
}

void WriteJsonUnreadable(std::ostream& out, std::string_view fileName, std::string_view reason) {
  out << "{\"file\":" << JsonString(FileNameText(fileName))
      << ",\"outcome\":" << JsonString(OutcomeName(FileOutcome::Unreadable))
      << ",\"reason\":" << JsonString(reason) << "}\n";
}

}  // namespace pelmora::batch
