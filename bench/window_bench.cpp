// The window's commands on a TForm1 shown offscreen. Each timed iteration
// includes the events that the command leaves behind (the redraw), as a user
// would wait for them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <string>
#include <utility>

#include "core/files/source_file.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"
#include "core/machine/run_commands.h"
#include "core/messages.h"
#include "core/text/number_text.h"
#include "gui/UPelmora.h"
#include "gui/assignment_window.h"
#include "gui/cycle_view.h"
#include "gui/file_dialog.h"
#include "gui/source_pane.h"
#include "programs.h"

namespace pelmora_bench {
namespace {

const QString kZeroWord = QStringLiteral("0000000000000000");

QString PaneTextOf(const Lines& lines) {
  return QString::fromStdU16String(JoinLines(lines, u"\n"));
}

// A shown window, its events handled, so that timing starts from rest.
class ShownForm {
 public:
  ShownForm() {
    form_.show();
    QApplication::processEvents();
  }
  TForm1& operator*() { return form_; }
  TForm1* operator->() { return &form_; }

 private:
  TForm1 form_;
};

// Start from address 0 on a copy of the image, count as executed when the
// run ends as expected.
void RunStartCommand(benchmark::State& state, const pelmora::MachineState& image,
                     std::uint64_t instructions, const auto& endedAsExpected) {
  ShownForm form;
  for (auto _ : state) {
    form->Machine() = image;
    form->Edit2->setText(kZeroWord);
    form->Button1Click();
    QApplication::processEvents();
    if (!endedAsExpected(*form)) state.SkipWithError("the run ended otherwise than expected");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * instructions));
}

void BM_StartCountdown(benchmark::State& state) {
  const pelmora::MachineState image = AssembledImage(CountdownProgram());
  RunStartCommand(state, image, kCountdownInstructions, [](TForm1& form) {
    // The stop is the sixth line; the counter ends at -1.
    return form.Machine().ProgramCounter() == 5 && form.Machine().Memory()[6] == -1 &&
           form.StatusText().isEmpty();
  });
}
BENCHMARK(BM_StartCountdown)->Name("Button1Click/countdown")->Unit(benchmark::kMillisecond);

// The same run with the 命令サイクル window open: it is drawn once, at the
// run's end, so the figure should stay within a few percent of the one above.
void BM_StartCountdownCycleOpen(benchmark::State& state) {
  const pelmora::MachineState image = AssembledImage(CountdownProgram());
  ShownForm form;
  form->Cycle1Click();
  QApplication::processEvents();
  for (auto _ : state) {
    form->Machine() = image;
    form->Edit2->setText(kZeroWord);
    form->Button1Click();
    QApplication::processEvents();
    if (form->Machine().ProgramCounter() != 5 || form->CycleView1->Phases().FetchAddress != 5) {
      state.SkipWithError("the run ended otherwise than expected");
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCountdownInstructions));
}
BENCHMARK(BM_StartCountdownCycleOpen)
    ->Name("Button1Click/countdown/cycle view open")
    ->Unit(benchmark::kMillisecond);

// One phase of the cycle view drawn, with 8192 lines assembled: the next
// phase, or the fetch of the instruction again after its last, and the
// picture painted at once.
void BM_CyclePhase(benchmark::State& state) {
  ShownForm form;
  form->Memo2->setPlainText(PaneTextOf(LongProgram()));
  form->Button4Click();
  form->Cycle1Click();
  QApplication::processEvents();
  pelmora::gui::CycleView* view = form->CycleView1;
  for (auto _ : state) {
    if (view->PhaseIndex() + 1 < view->Phases().Phases.size()) {
      view->AdvancePhase();
    } else {
      view->MachineChanged();
    }
    view->Canvas1->repaint();
  }
}
BENCHMARK(BM_CyclePhase)->Name("CycleView/phase/8192")->Unit(benchmark::kMillisecond);

// One instruction of a slow run, with its redraw, with the cycle view
// closed and open: far below the run's 250 ms, so that it keeps its pace.
void BM_SlowRunTick(benchmark::State& state, bool cycleOpen) {
  const pelmora::MachineState image = AssembledImage(CountdownProgram());
  ShownForm form;
  if (cycleOpen) form->Cycle1Click();
  form->Machine() = image;
  form->Edit2->setText(kZeroWord);
  form->SetSlowRunInterval(1000000);  // ticks come from the loop alone
  form->SlowRun1Click();
  QApplication::processEvents();
  for (auto _ : state) {
    form->SlowRunTick();
    QApplication::processEvents();
    if (!form->SlowRunning()) state.SkipWithError("the slow run ended");
  }
}
BENCHMARK_CAPTURE(BM_SlowRunTick, closed, false)
    ->Name("SlowRunTick/cycle view closed")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SlowRunTick, open, true)
    ->Name("SlowRunTick/cycle view open")
    ->Unit(benchmark::kMillisecond);

void BM_StartLimit(benchmark::State& state) {
  const pelmora::MachineState image = AssembledImage(EndlessProgram());
  const QString limitMessage =
      QString::number(pelmora::kDefaultInstructionLimit) +
      QString::fromStdU16String(pelmora::WideText(pelmora::kInstructionLimitMessage));
  RunStartCommand(state, image, pelmora::kDefaultInstructionLimit,
                  [&](TForm1& form) { return form.StatusText() == limitMessage; });
}
BENCHMARK(BM_StartLimit)->Name("Button1Click/limit")->Unit(benchmark::kMillisecond);

void BM_Assemble(benchmark::State& state) {
  const Lines lines = LongProgram();
  const pelmora::MachineState image = AssembledImage(lines);
  ShownForm form;
  form->Memo2->setPlainText(PaneTextOf(lines));
  QApplication::processEvents();
  for (auto _ : state) {
    form->Button4Click();
    QApplication::processEvents();
  }
  if (!form->StatusText().isEmpty() || form->Machine().Cells != image.Cells) {
    state.SkipWithError("the assembly differs from the core assembler's");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_Assemble)->Name("Button4Click/8192")->Unit(benchmark::kMillisecond);

// The long program in the pane, assembled, for the commands that run it.
class LongProgramForm {
 public:
  LongProgramForm() : lines_(LongProgram()), image_(AssembledImage(lines_)) {
    form_->Memo2->setPlainText(PaneTextOf(lines_));
    form_->Button4Click();
    QApplication::processEvents();
  }
  TForm1& operator*() { return *form_; }
  TForm1* operator->() { return &*form_; }
  const pelmora::MachineState& Image() const { return image_; }
  std::size_t LineCount() const { return lines_.size(); }

  // The start address, among the first lines, of the longest run that
  // stops within 1000 instructions; its text and its length.
  std::pair<QString, std::uint64_t> ShortRunStart() const {
    std::pair<QString, std::uint64_t> best{kZeroWord, 0};
    for (pelmora::Cell address = 0; address < 256; ++address) {
      pelmora::MachineState machine = image_;
      const QString text = QString::fromLatin1(pelmora::FormatWord(address).c_str());
      const pelmora::RunReport report = pelmora::RunProgram(machine, text.toStdU16String(), 1000);
      if (report.Outcome == pelmora::RunOutcome::Stopped && report.Instructions > best.second) {
        best = {text, report.Instructions};
      }
    }
    return best;
  }

 private:
  Lines lines_;
  pelmora::MachineState image_;
  ShownForm form_;
};

void BM_StepLong(benchmark::State& state) {
  LongProgramForm form;
  for (auto _ : state) {
    form->Machine() = form.Image();
    form->Edit2->setText(kZeroWord);
    form->Button2Click();
    QApplication::processEvents();
  }
  if (form->Machine().ProgramCounter() != 1) state.SkipWithError("the step did not advance");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * form.LineCount()));
}
BENCHMARK(BM_StepLong)->Name("Button2Click/8192")->Unit(benchmark::kMillisecond);

// A start that stops within 1000 instructions, with the long program in the
// pane: the command's own cost beside the run.
void BM_StartLong(benchmark::State& state) {
  LongProgramForm form;
  const auto [start, instructions] = form.ShortRunStart();
  if (instructions == 0) state.SkipWithError("no run of the program stops within 1000");
  for (auto _ : state) {
    form->Machine() = form.Image();
    form->Edit2->setText(start);
    form->Button1Click();
    QApplication::processEvents();
  }
  state.counters["instructions"] = static_cast<double>(instructions);
}
BENCHMARK(BM_StartLong)->Name("Button1Click/8192")->Unit(benchmark::kMillisecond);

// The long program with a tab after the label and a full-width label on
// every line, as a class's Notepad files and an IME leave them.
Lines MarkedLongProgram() {
  Lines lines = LongProgram();
  for (pelmora::WideText& line : lines) {
    line.replace(line.find(u' '), 1, u"\t");
    line.insert(0, u"\uFF38");
  }
  return lines;
}

// A letter typed at the start of the pane, then taken back with Backspace,
// with the 8192 lines in it: each key's edit and redraw of the lines on view.
// The marked program is timed with the pane's marks on and off, so that the
// ratio of the two, taken in one run, is the marks' cost.
enum class KeyText { Plain, Marked, MarkedWithoutMarks };

void BM_KeyLong(benchmark::State& state, KeyText kind) {
  ShownForm form;
  form->Memo2->setPlainText(
      PaneTextOf(kind == KeyText::Plain ? LongProgram() : MarkedLongProgram()));
  form->SourcePane()->SetCharacterMarksShown(kind != KeyText::MarkedWithoutMarks);
  form->Memo2->setFocus();
  form->Memo2->moveCursor(QTextCursor::Start);
  QApplication::processEvents();
  const QString before = form->Memo2->document()->firstBlock().text();
  for (auto _ : state) {
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(form->Memo2, &letter);
    QApplication::processEvents();
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(form->Memo2, &back);
    QApplication::processEvents();
  }
  if (form->Memo2->document()->firstBlock().text() != before) {
    state.SkipWithError("the keys did not leave the line as it was");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 2));
}
BENCHMARK_CAPTURE(BM_KeyLong, plain, KeyText::Plain)
    ->Name("Key/8192")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeyLong, marked, KeyText::Marked)
    ->Name("Key/8192 tabs and full-width")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeyLong, marks off, KeyText::MarkedWithoutMarks)
    ->Name("Key/8192 tabs and full-width, marks off")
    ->Unit(benchmark::kMillisecond);

// The long program saved by the core as a file in a fresh folder.
class ProgramFile {
 public:
  ProgramFile() : path_(folder_.filePath(QStringLiteral("program.txt"))) {
    const std::string bytes = pelmora::EncodeSourceFile(JoinLines(LongProgram(), u"\r\n"));
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly))
      file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  const QString& Path() const { return path_; }

 private:
  QTemporaryDir folder_;
  QString path_;
};

void BM_Open(benchmark::State& state) {
  const Lines lines = LongProgram();
  const ProgramFile file;
  ShownForm form;
  // Every open replaces the pane's text, as opening over a program does.
  for (auto _ : state) {
    form->OpenDialog1->AnswerNextWith(file.Path());
    form->Open1Click();
    QApplication::processEvents();
  }
  if (form->Memo2->blockCount() < static_cast<int>(lines.size())) {
    state.SkipWithError("the program was not opened");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_Open)->Name("Open1Click/8192")->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
  const Lines lines = LongProgram();
  const ProgramFile file;
  ShownForm form;
  form->Memo2->setPlainText(PaneTextOf(lines));
  for (auto _ : state) {
    form->SaveDialog1->AnswerNextWith(file.Path() + QStringLiteral(".saved"));
    form->Save1Click();
    QApplication::processEvents();
  }
  if (QFileInfo(file.Path() + QStringLiteral(".saved")).size() < QFileInfo(file.Path()).size()) {
    state.SkipWithError("the program was not saved");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_Save)->Name("Save1Click/8192")->Unit(benchmark::kMillisecond);

// A program of one line of 1 MB that wraps onto some 50000 rows: words,
// or one word without a space, which wraps anywhere.
constexpr std::size_t kLongLineBytes = 1 << 20;

class LongLineFile {
 public:
  explicit LongLineFile(const char* filler = "load A ")
      : path_(folder_.filePath(QStringLiteral("long.txt"))) {
    std::string line;
    while (line.size() < kLongLineBytes) line += filler;
    line.resize(kLongLineBytes);
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly)) file.write(line.data(), static_cast<qint64>(line.size()));
  }
  const QString& Path() const { return path_; }

 private:
  QTemporaryDir folder_;
  QString path_;
};

bool HoldsTheLongLine(TForm1& form) {
  return form.Memo2->blockCount() == 1 &&
         form.Memo2->document()->firstBlock().length() > static_cast<int>(kLongLineBytes);
}

void BM_OpenLongLine(benchmark::State& state, const char* filler) {
  const LongLineFile file(filler);
  ShownForm form;
  // Over the long line itself, and over an empty pane, as after 新規.
  for (auto _ : state) {
    form->OpenDialog1->AnswerNextWith(file.Path());
    form->Open1Click();
    QApplication::processEvents();
    form->OpenDialog1->AnswerNextWith(file.Path());
    form->Open1Click();
    QApplication::processEvents();
    form->N4Click();
    QApplication::processEvents();
  }
  form->OpenDialog1->AnswerNextWith(file.Path());
  form->Open1Click();
  if (!HoldsTheLongLine(*form)) state.SkipWithError("the long line was not opened");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 2 * kLongLineBytes));
}
BENCHMARK_CAPTURE(BM_OpenLongLine, words, "load A ")
    ->Name("Open1Click/long line")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenLongLine, one word, "0123456789ABCDEF")
    ->Name("Open1Click/long word")
    ->Unit(benchmark::kMillisecond);

// Steps while the long line carries the assembly error's mark, which each
// step draws again.
void BM_StepOnLongLine(benchmark::State& state, const char* filler) {
  const LongLineFile file(filler);
  ShownForm form;
  form->OpenDialog1->AnswerNextWith(file.Path());
  form->Open1Click();
  form->Button4Click();
  QApplication::processEvents();
  if (!HoldsTheLongLine(*form) || form->SourcePane()->ErrorLineMark() != 0) {
    state.SkipWithError("the long line is not marked");
  }
  for (auto _ : state) {
    form->Edit2->setText(kZeroWord);
    form->Button2Click();
    QApplication::processEvents();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK_CAPTURE(BM_StepOnLongLine, words, "load A ")
    ->Name("Button2Click/long line")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepOnLongLine, one word, "0123456789ABCDEF")
    ->Name("Button2Click/long word")
    ->Unit(benchmark::kMillisecond);

// The countdown at the top of 8192 lines, the rest labelled data words; ten
// cases count down from 19000 to 19450, each fewer than 100000 instructions.
constexpr int kCheckCases = 10;

Lines CheckedProgram() {
  Lines lines = CountdownProgram();
  while (lines.size() < kLongProgramLines) {
    const std::string line =
        "D" + std::to_string(lines.size()) + "  " + std::to_string(lines.size());
    lines.push_back(pelmora::WideText(line.begin(), line.end()));
  }
  return lines;
}

QByteArray CheckedAssignment() {
  QByteArray text = "title = \"countdown\"\nmax-instructions = 100000\n";
  for (int k = 0; k < kCheckCases; ++k) {
    text += "[[case]]\nname = \"" + QByteArray::number(k) +
            "\"\nset = { N = " + QByteArray::number(19000 + 50 * k) + " }\nexpect = { N = -1 }\n";
  }
  return text;
}

void BM_Check(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("assignment.toml"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(CheckedAssignment()) < 0) {
    state.SkipWithError("the assignment was not written");
    return;
  }
  file.close();
  ShownForm form;
  form->Memo2->setPlainText(PaneTextOf(CheckedProgram()));
  form->AssignmentDialog1->AnswerNextWith(path);
  form->OpenAssignment1Click();
  pelmora::gui::AssignmentWindow* window = form->AssignmentWindow1;
  if (window == nullptr) {
    state.SkipWithError("the assignment did not open");
    return;
  }
  QApplication::processEvents();
  for (auto _ : state) {
    window->Check1Click();
    QApplication::processEvents();
  }
  if (window->Summary1->text() != QStringLiteral("10/10 ケース合格")) {
    state.SkipWithError(
        qPrintable(QStringLiteral("not every case passed: ") + window->Summary1->text()));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCheckCases));
}
// The same grading by the core alone, without the window: the base that
// shows what the window adds.
void BM_CoreCheck(benchmark::State& state) {
  const pelmora::Assignment assignment =
      pelmora::ParseAssignment(CheckedAssignment().toStdString(), "assignment.toml");
  const pelmora::WideText text = JoinLines(CheckedProgram(), u"\r\n");
  std::size_t passed = 0;
  for (auto _ : state) passed = pelmora::GradeProgramText(text, assignment).Passed();
  if (passed != kCheckCases) state.SkipWithError("not every case passed");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCheckCases));
}
BENCHMARK(BM_CoreCheck)->Name("GradeProgramText/10x8192")->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Check)->Name("Check1Click/10x8192")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora_bench
