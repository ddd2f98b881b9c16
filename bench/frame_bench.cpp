// The commands a user repeats with a long program in the source pane, each
// against the frame of 16 ms: open, assemble, a step, and a start of a run
// that stops within 1000 instructions, all with 8192 lines in the pane.
// Each figure comes twice: on the window shown offscreen, with the events
// the command leaves behind (window_bench.cpp has open, assemble and step), and,
// under "Painted/", on a window on a display (scripts/bench.sh runs these
// under Xvfb) with the layout and the paint of the whole window as well, and
// the drawing sent to the display. The figures are CPU time, as the others
// are, so that other work on the machine moves them less; the clock on the
// wall, beside them, includes the display server's share.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <string>

#include "core/files/source_file.h"
#include "gui/UPelmora.h"
#include "gui/file_dialog.h"
#include "gui/source_pane.h"
#include "programs.h"

namespace pelmora_bench {
namespace {

const QString kZeroWord = QStringLiteral("0000000000000000");

// Offscreen: the events the command left. Painted: those, then the whole
// window painted at once and flushed to the display server.
enum class Settle { Events, Painted };

bool CanPaint() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void SettleWindow(TForm1& form, Settle settle) {
  QApplication::processEvents();
  if (settle == Settle::Events) return;
  form.repaint();
  QGuiApplication::sync();
}

// A window shown and settled, so that timing starts from rest; a painted
// figure needs a display.
class FrameWindow {
 public:
  FrameWindow(benchmark::State& state, Settle settle) : settle_(settle) {
    if (settle == Settle::Painted && !CanPaint()) {
      state.SkipWithError("needs a display: QT_QPA_PLATFORM=xcb under xvfb-run");
    }
    form_.show();
    Wait();
  }
  void Wait() { SettleWindow(form_, settle_); }
  TForm1* operator->() { return &form_; }
  TForm1& operator*() { return form_; }

 private:
  Settle settle_;
  TForm1 form_;
};

QString PaneTextOf(const Lines& lines) {
  return QString::fromStdU16String(JoinLines(lines, u"\n"));
}

// The countdown from 150 at the top of 8192 lines, the rest data words: a
// start runs 755 instructions to its stop.
constexpr int kShortRunInstructions = 755;

Lines ShortRunProgram() {
  Lines lines = CountdownProgram();
  lines[6] = u"N    150";
  while (lines.size() < kLongProgramLines) {
    const std::string line =
        "D" + std::to_string(lines.size()) + " " + std::to_string(lines.size());
    lines.push_back(pelmora::WideText(line.begin(), line.end()));
  }
  return lines;
}

void BM_FrameOpen(benchmark::State& state, Settle settle) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("program.txt"));
  const std::string bytes = pelmora::EncodeSourceFile(JoinLines(LongProgram(), u"\r\n"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) < 0) {
    state.SkipWithError("the program was not written");
    return;
  }
  file.close();
  FrameWindow form(state, settle);
  // Every open replaces the pane's text, as opening over a program does.
  for (auto _ : state) {
    form->OpenDialog1->AnswerNextWith(path);
    form->Open1Click();
    form.Wait();
  }
  if (form->Memo2->blockCount() < static_cast<int>(kLongProgramLines)) {
    state.SkipWithError("the program was not opened");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FrameAssemble(benchmark::State& state, Settle settle) {
  FrameWindow form(state, settle);
  form->Memo2->setPlainText(PaneTextOf(LongProgram()));
  form.Wait();
  for (auto _ : state) {
    form->Button4Click();
    form.Wait();
  }
  if (!form->StatusText().isEmpty()) state.SkipWithError("the program did not assemble");
  state.SetItemsProcessed(state.iterations());
}

// The lines assembled in the window, then in each iteration `command` from
// address 0 of the assembled image, with what it leaves drawn.
void TimeFromAddressZero(benchmark::State& state, FrameWindow& form, const Lines& lines,
                         void (TForm1::*command)()) {
  const pelmora::MachineState image = AssembledImage(lines);
  form->Memo2->setPlainText(PaneTextOf(lines));
  form->Button4Click();
  form.Wait();
  for (auto _ : state) {
    form->Machine() = image;
    form->Edit2->setText(kZeroWord);
    ((*form).*command)();
    form.Wait();
  }
}

// One step from address 0 of the assembled program: the marks move in the
// memory view and in the pane.
void BM_FrameStep(benchmark::State& state, Settle settle) {
  FrameWindow form(state, settle);
  TimeFromAddressZero(state, form, LongProgram(), &TForm1::Button2Click);
  if (form->SourcePane()->NextLineMark() != 1) state.SkipWithError("the step did not mark line 1");
  state.SetItemsProcessed(state.iterations());
}

void BM_FrameShortRun(benchmark::State& state, Settle settle) {
  FrameWindow form(state, settle);
  TimeFromAddressZero(state, form, ShortRunProgram(), &TForm1::Button1Click);
  // The stop is the sixth line; the counter ends at -1.
  if (form->Machine().ProgramCounter() != 5 || form->Machine().Memory()[6] != -1) {
    state.SkipWithError("the run ended otherwise than expected");
  }
  state.SetItemsProcessed(state.iterations());
}

// The offscreen open, assemble and step are in window_bench.cpp, which
// names them as these would be named.
BENCHMARK_CAPTURE(BM_FrameOpen, painted, Settle::Painted)
    ->Name("Painted/Open1Click/8192")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameAssemble, painted, Settle::Painted)
    ->Name("Painted/Button4Click/8192")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameStep, painted, Settle::Painted)
    ->Name("Painted/Button2Click/8192")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameShortRun, offscreen, Settle::Events)
    ->Name("Button1Click/755 in 8192")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameShortRun, painted, Settle::Painted)
    ->Name("Painted/Button1Click/755 in 8192")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora_bench
