// Grading a class as pelmora-run --assignment does it, from the files on
// disk to the JSON lines: 40 files of 8192 lines, 10 cases each, every case
// stopping within 1000 instructions. Then 200 such files graded with the
// plain report, and again with a feedback file each and the spreadsheet.
// Then a large class of 20000 short files, plainly and with a feedback file
// each, whose cost must grow with the class as the grading does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace pelmora_bench {
namespace {

constexpr int kFiles = 40;
constexpr int kCases = 10;
constexpr int kProgramLines = 8192;

// Counts N down to below zero (five instructions a turn), then stores A + B
// in Sum and stops; labelled data lines fill the rest of the lines.
std::string StudentProgram(int lines = kProgramLines) {
  std::string text =
      "Loop load N\r\n    subtract One\r\n    store N\r\n    jump minus Done\r\n"
      "    jump Loop\r\nDone load A\r\n    add B\r\n    store Sum\r\n    stop\r\n"
      "N 0\r\nOne 1\r\nA 0\r\nB 0\r\nSum 0\r\n";
  for (int line = 14; line < lines; ++line) {
    text += 'D';
    text += std::to_string(line);
    text += ' ';
    text += std::to_string(line * 7 - 20000);
    text += "\r\n";
  }
  return text;
}

// Case k counts down from 19k, so the longest takes 5 * 172 + 4 = 864
// instructions.
std::string Assignment() {
  std::string text = "title = \"bench\"\nmax-instructions = 1000\n";
  for (int k = 0; k < kCases; ++k) {
    text += "\n[[case]]\nname = \"case " + std::to_string(k) +
            "\"\nset = { N = " + std::to_string(19 * k) + ", A = " + std::to_string(k - 5) +
            ", B = 3 }\n" + "expect = { Sum = " + std::to_string(k - 2) + " }\n";
  }
  return text;
}

// The class's folder, written once and removed at the end.
class ClassFolder {
 public:
  explicit ClassFolder(int files = kFiles, bool json = true, int lines = kProgramLines)
      : folder_(std::filesystem::temp_directory_path() /
                ("pelmora-grading-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    const std::string program = StudentProgram(lines);
    if (json) args_.push_back("--json");
    args_.push_back("--assignment");
    args_.push_back(Write("assignment.toml", Assignment()));
    for (int file = 0; file < files; ++file) {
      args_.push_back(Write("student" + std::to_string(file) + ".pel", program));
    }
  }
  ~ClassFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::vector<std::string>& Args() const { return args_; }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::string Write(const std::string& name, const std::string& content) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  std::filesystem::path folder_;
  std::vector<std::string> args_;
};

void BM_GradeClass(benchmark::State& state) {
  const ClassFolder folder;
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = pelmora::batch::RunBatch(folder.Args(), out, err);
    if (status != 0) state.SkipWithError(("grading failed: " + err.str()).c_str());
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFiles));
}
BENCHMARK(BM_GradeClass)->Name("Grading/40x8192x10")->Unit(benchmark::kMillisecond);

constexpr int kLargeClass = 200;

// The plain report of 200 files; with outputs, also a feedback file for
// each and the spreadsheet, whose cost is the ratio of the two rates.
void GradeLargeClass(benchmark::State& state, bool outputs) {
  const ClassFolder folder(kLargeClass, false);
  std::vector<std::string> args = folder.Args();
  if (outputs) {
    args.insert(args.end(),
                {"--feedback", folder.Path("feedback"), "--xlsx", folder.Path("class.xlsx")});
  }
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = pelmora::batch::RunBatch(args, out, err);
    if (status != 0) state.SkipWithError(("grading failed: " + err.str()).c_str());
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLargeClass));
}

void BM_GradePlain(benchmark::State& state) { GradeLargeClass(state, false); }
void BM_GradeWithOutputs(benchmark::State& state) { GradeLargeClass(state, true); }
BENCHMARK(BM_GradePlain)->Name("Grading/200x8192x10")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeWithOutputs)->Name("GradingOutputs/200x8192x10")->Unit(benchmark::kMillisecond);

constexpr int kHugeClass = 20000;
constexpr int kShortProgram = 20;

// 20000 files of 20 lines, plainly and with --feedback into a folder of its
// own: the feedback files are made by the first run and replaced by the
// later ones.
void GradeHugeClass(benchmark::State& state, bool feedback) {
  const ClassFolder folder(kHugeClass, false, kShortProgram);
  std::vector<std::string> args = folder.Args();
  if (feedback) args.insert(args.end(), {"--feedback", folder.Path("feedback")});
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = pelmora::batch::RunBatch(args, out, err);
    if (status != 0) state.SkipWithError(("grading failed: " + err.str()).c_str());
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kHugeClass));
}

void BM_GradeHugePlain(benchmark::State& state) { GradeHugeClass(state, false); }
void BM_GradeHugeWithFeedback(benchmark::State& state) { GradeHugeClass(state, true); }
BENCHMARK(BM_GradeHugePlain)->Name("Grading/20000x20x10")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeHugeWithFeedback)
    ->Name("GradingFeedback/20000x20x10")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora_bench
