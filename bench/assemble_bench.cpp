// Lines per second of the core assembler on the 8192-line program.
#include <benchmark/benchmark.h>

#include "core/assembler/assembler.h"
#include "programs.h"

namespace pelmora_bench {
namespace {

void BM_AssembleProgram(benchmark::State& state) {
  const Lines lines = LongProgram();
  pelmora::MachineState machine;
  for (auto _ : state) {
    const pelmora::WideText error = pelmora::AssembleProgram(lines, machine).Status;
    benchmark::DoNotOptimize(machine.Cells.data());
    if (!error.empty()) state.SkipWithError("the program does not assemble");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_AssembleProgram)->Name("AssembleProgram/8192")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora_bench
