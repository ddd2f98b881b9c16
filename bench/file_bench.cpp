// Lines per second of the core's source file format on the 8192-line
// program, as the open and save commands use it.
#include <benchmark/benchmark.h>

#include "core/files/source_file.h"
#include "programs.h"

namespace pelmora_bench {
namespace {

void BM_Decode(benchmark::State& state) {
  const std::string bytes = pelmora::EncodeSourceFile(JoinLines(LongProgram(), u"\r\n"));
  for (auto _ : state) {
    pelmora::WideText text = pelmora::DecodeSourceFile(bytes);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLongProgramLines));
}
BENCHMARK(BM_Decode)->Name("DecodeSourceFile/8192")->Unit(benchmark::kMillisecond);

void BM_Encode(benchmark::State& state) {
  const pelmora::WideText text = JoinLines(LongProgram(), u"\r\n");
  for (auto _ : state) {
    std::string bytes = pelmora::EncodeSourceFile(text);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLongProgramLines));
}
BENCHMARK(BM_Encode)->Name("EncodeSourceFile/8192")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora_bench
