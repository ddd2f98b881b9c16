// The start and step commands on arbitrary memory, against a plain model:
// ExecuteInstruction called once per instruction on a copy of the machine.
// The run loop keeps the registers in locals and takes its own path through
// memory, so outcome, instruction count, reported changes and every cell
// must agree with the model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/machine/machine.h"
#include "core/machine/run_commands.h"
#include "support/run_model.h"

namespace {

using pelmora::Cell;
using pelmora::MachineState;
using pelmora::RunOutcome;
using pelmora::testing_support::ModelRun;
using pelmora::testing_support::RunDifference;
using pelmora::testing_support::RunModel;

struct Header {
  std::uint16_t ProgramCounter;  // taken modulo 8200: the last six cannot be executed
  std::uint16_t BreakAddress;    // modulo 8192, for the run to an address
  std::uint8_t Limit;
  std::int32_t Accumulator;
};
constexpr std::size_t kHeaderSize = 9;

std::u16string BinaryText(Cell value) {
  std::u16string text;
  for (auto v = static_cast<std::uint32_t>(value); v != 0; v >>= 1) {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + (v & 1u)));
  }
  return text;
}

void Compare(const pelmora::RunReport& report, const MachineState& machine, const ModelRun& model,
             const MachineState& modelMachine) {
  if (!RunDifference(report, machine, model, modelMachine).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderSize) return 0;
  Header header;
  std::memcpy(&header.ProgramCounter, data, 2);
  std::memcpy(&header.BreakAddress, data + 2, 2);
  header.Limit = data[4];
  std::memcpy(&header.Accumulator, data + 5, 4);

  // The rest is memory from address 0, one 16-bit word per two bytes.
  MachineState start;
  const std::size_t words = std::min((size - kHeaderSize) / 2, pelmora::kMemorySize);
  for (std::size_t i = 0; i < words; ++i) {
    std::uint16_t word;
    std::memcpy(&word, data + kHeaderSize + 2 * i, 2);
    start.Memory()[i] = word;
  }
  start.Accumulator() = header.Accumulator;
  const Cell pc = header.ProgramCounter % 8200;
  const Cell breakAddress = header.BreakAddress % 8192;
  const std::u16string pcText = BinaryText(pc);

  // Start with a limit of 0 to 255 instructions.
  MachineState machine = start;
  MachineState model = start;
  Compare(pelmora::RunProgram(machine, pcText, header.Limit), machine,
          RunModel(model, pc, header.Limit), model);

  // The same run, also stopping before the break address.
  machine = start;
  model = start;
  Compare(pelmora::RunToAddress(machine, pcText, breakAddress, header.Limit), machine,
          RunModel(model, pc, header.Limit, breakAddress), model);

  // One step, whose limit reads as "stepped"; it sets a message only for a
  // program counter that cannot be executed.
  machine = start;
  model = start;
  pelmora::RunReport step = pelmora::StepProgram(machine, pcText);
  if (step.Outcome == RunOutcome::Stepped) step.Outcome = RunOutcome::Limit;
  if (step.Status.has_value() != (step.Outcome == RunOutcome::InvalidProgramCounter)) std::abort();
  Compare(step, machine, RunModel(model, pc, 1), model);
  return 0;
}
