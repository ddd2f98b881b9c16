/*
 * Turns the rates the reporter collected into a Markdown table. ReportRuns keeps, for each
 * benchmark name, the fastest repetition's rate and CPU milliseconds per iteration.
 * PrintRatioTable then walks kRows in order, drops rows whose benchmark did not run, and prints
 * each rate, its milliseconds, its ratio to the reference countdown and, when a row names a second
 * base, its ratio to that base. The other functions only format numbers.
 */
#include "ratio_table.h"

#include <cstdio>
#include <string_view>

namespace pelmora_bench {
namespace {

// These must match the names the benchmarks register with Name(), because figures are found by
// that exact string.
constexpr const char* kReference = "Reference/countdown";
constexpr const char* kReferenceLimit = "Reference/limit";
constexpr const char* kCoreAssembler = "AssembleProgram/8192";
constexpr const char* kPlainGrading = "Grading/200x8192x10";
constexpr const char* kCoreCheck = "GradeProgramText/10x8192";
constexpr const char* kLargeClassGrading = "Grading/20000x20x10";

// One line of the table. Rows are matched to collected figures by Name, and Label and Unit are
// printed as they stand.
struct Row {
  const char* Name;   // the benchmark
  const char* Label;  // what the table calls it
  const char* Unit;
  // When set, the table gets a second ratio column against this figure, labelled by BaseName.
  const char* SecondBase;  // the same work's own base, or null
};

// The order here is the order of the table. Names absent from a run, such as the painted rows
// without a display, simply produce no line.
constexpr Row kRows[] = {
    {kReference, "1. reference loop (the limit)", "instructions/s", nullptr},
    {"ExecuteInstruction/countdown", "2. ExecuteInstruction in a loop", "instructions/s", nullptr},
    {"RunProgram/countdown", "core RunProgram (what the start command calls)", "instructions/s",
     nullptr},
    {"Button1Click/countdown", "3. start command, countdown of 10000000", "instructions/s",
     nullptr},
    {"Button1Click/limit", "4. start command, endless loop to the limit", "instructions/s",
     kReferenceLimit},
    {"RunProgram/limit", "core RunProgram, endless loop to the limit", "instructions/s", nullptr},
    {kReferenceLimit, "reference loop with a limit, endless loop", "instructions/s", nullptr},
    {kCoreAssembler, "core assembler, 8192 lines", "lines/s", nullptr},
    {"Button4Click/8192", "assemble command, 8192 lines", "lines/s", kCoreAssembler},
    {"DecodeSourceFile/8192", "core file decoding, 8192 lines", "lines/s", kCoreAssembler},
    {"EncodeSourceFile/8192", "core file encoding, 8192 lines", "lines/s", kCoreAssembler},
    {"Open1Click/8192", "open command, 8192 lines", "lines/s", kCoreAssembler},
    {"Save1Click/8192", "save command, 8192 lines", "lines/s", kCoreAssembler},
    {"Button2Click/8192", "step command, 8192 lines in the pane", "steps/s", nullptr},
    {"Button1Click/755 in 8192", "start command, 755 instructions, 8192 lines in the pane",
     "runs/s", nullptr},
    {"Painted/Open1Click/8192", "open command, 8192 lines, painted", "opens/s", nullptr},
    {"Painted/Button4Click/8192", "assemble command, 8192 lines, painted", "runs/s", nullptr},
    {"Painted/Button2Click/8192", "step command, 8192 lines in the pane, painted", "steps/s",
     nullptr},
    {"Painted/Button1Click/755 in 8192",
     "start command, 755 instructions, 8192 lines in the pane, painted", "runs/s", nullptr},
    {"Open1Click/long line", "open command, one line of 1 MB", "bytes/s", nullptr},
    {"Open1Click/long word", "open command, one line of 1 MB without a space", "bytes/s", nullptr},
    {"Button2Click/long line", "step command with a marked line of 1 MB", "steps/s", nullptr},
    {"Button2Click/long word", "step command with a marked line of 1 MB without a space", "steps/s",
     nullptr},
    {"Grading/40x8192x10", "grading 40 files of 8192 lines, 10 cases each", "files/s", nullptr},
    {kPlainGrading, "grading 200 files of 8192 lines, plain report", "files/s", nullptr},
    // The goal: at least 0.33, that is within 3 times the plain grading's time.
    {"GradingOutputs/200x8192x10", "grading 200 files with --feedback and --xlsx", "files/s",
     kPlainGrading},
    {kLargeClassGrading, "grading 20000 files of 20 lines, plain report", "files/s", nullptr},
    // The goal: at least 0.33, that is within 3 times the plain grading's time.
    {"GradingFeedback/20000x20x10", "grading 20000 files with --feedback", "files/s",
     kLargeClassGrading},
    {kCoreCheck, "core grading, 10 cases on 8192 lines", "cases/s", nullptr},
    // The goal: under 16 ms a run.
    {"Check1Click/10x8192", "確認 in the 課題 window, 10 cases on 8192 lines", "cases/s",
     kCoreCheck},
};

// For example 12345678 gives "12.3 M", 52000 gives "52 k", and 9999 gives "9999".
std::string Rate(double rate) {
  char text[32];
  if (rate >= 1e6) {
    std::snprintf(text, sizeof text, "%.1f M", rate / 1e6);
  } else if (rate < 1e4) {
    std::snprintf(text, sizeof text, "%.0f", rate);
  } else {
    std::snprintf(text, sizeof text, "%.0f k", rate / 1e3);
  }
  return text;
}

std::string Ratio(double value, double base) {
  // A base with no rate gives an empty cell rather than a division by zero.
  if (base <= 0) return "";
  char text[32];
  // Lines against instructions give small ratios; keep two figures of them.
  const double ratio = value / base;
  // For example 0.5 prints "0.50", while 0.0123 prints "0.012".
  std::snprintf(text, sizeof text, ratio >= 0.1 ? "%.2f" : "%.2g", ratio);
  return text;
}

// Any name not listed falls through to the endless-loop reference, so a new SecondBase needs its
// own case here.
std::string BaseName(std::string_view name) {
  if (name == kCoreAssembler) return "core assembler";
  if (name == kPlainGrading) return "plain grading";
  if (name == kCoreCheck) return "core grading";
  if (name == kLargeClassGrading) return "plain grading of 20000 files";
  return "reference, endless loop";
}

std::string Millis(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

// The console output comes first. Errored runs (SkipWithError) and aggregate rows are skipped, and
// so are benchmarks that set no items processed.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
    const auto rate = run.counters.find("items_per_second");
    if (rate == run.counters.end()) continue;
    // Other work on the machine only ever slows a repetition down, so the
    // fastest one is the figure.
    Figure& figure = figures_[run.run_name.str()];
    // A new Figure starts at rate 0, so the first repetition is always taken and later ones only
    // when faster.
    if (rate->second.value <= figure.Rate) continue;
    // The CPU time is in the run's display unit. For example 12.5 with kMillisecond is divided by
    // 1e3 to give 0.0125 s, which is stored as 12.5 ms.
    const double seconds =
        run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    figure = {rate->second.value, seconds * 1e3};
  }
}

void RatioReporter::PrintRatioTable(std::ostream& out) const {
  const auto find = [&](const char* name) -> const Figure* {
    const auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second;
  };
  // Without the reference countdown the first ratio column stays empty for every row.
  const Figure* reference = find(kReference);
  out << "\n| figure | rate | ms per run | ratio to 1 | ratio to its own base |\n"
      << "|---|---:|---:|---:|---:|\n";
  for (const Row& row : kRows) {
    const Figure* figure = find(row.Name);
    if (figure == nullptr) continue;
    const Figure* second = row.SecondBase ? find(row.SecondBase) : nullptr;
    out << "| " << row.Label << " | " << Rate(figure->Rate) << ' ' << row.Unit << " | "
        << Millis(figure->MillisPerRun) << " | "
        << (reference ? Ratio(figure->Rate, reference->Rate) : "") << " | "
        << (second ? Ratio(figure->Rate, second->Rate) + " (" + BaseName(row.SecondBase) + ")" : "")
        << " |\n";
  }
}

}  // namespace pelmora_bench
