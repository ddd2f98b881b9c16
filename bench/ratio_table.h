// Collects the rate of every benchmark as it is reported, the best of its
// repetitions, and prints, at the end of the run, each figure with its ratio to the reference loop
// (and the assembly and file figures with their ratio to the core assembler), so that results
// compare on a noisy machine.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>

namespace pelmora_bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override;

  // A Markdown table of the figures that ran, in a fixed order.
  void PrintRatioTable(std::ostream& out) const;

 private:
  struct Figure {
    double Rate = 0;          // items per second
    double MillisPerRun = 0;  // CPU time of one iteration
  };
  std::map<std::string, Figure> figures_;
};

}  // namespace pelmora_bench
