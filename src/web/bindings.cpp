// The page's view of the core: the machine with its commands, the number
// formats and the program file format, bound with embind. Texts cross as
// UTF-16 (std::u16string), file bytes as Uint8Array; every rule stays in the
// core, and this layer only converts.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>
#include <string>

#include "core/assembler/assembler.h"
#include "core/assembler/sample_program.h"
#include "core/files/file_bytes.h"
#include "core/files/source_file.h"
#include "core/files/unsaved_changes.h"
#include "core/machine/memory_row.h"
#include "core/machine/run_cycle.h"
#include "core/messages.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"

namespace pelmora::web {
namespace {

using emscripten::val;

std::u16string Ascii(const NarrowText& text) { return std::u16string(text.begin(), text.end()); }

// A text area's value separates lines by LF; a program file's text by CR LF.
WideText FileTextOfPaneText(std::u16string_view pane) {
  WideText text;
  text.reserve(pane.size() + pane.size() / 8);
  for (const char16_t c : pane) {
    if (c == u'\n') text.push_back(u'\r');
    text.push_back(c);
  }
  return text;
}

std::u16string PaneTextOfFileText(std::u16string_view file) {
  std::u16string text;
  text.reserve(file.size());
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] == u'\r' && i + 1 < file.size() && file[i + 1] == u'\n') continue;
    text.push_back(file[i]);
  }
  return text;
}

// {instructions, accumulatorChanged, programCounterChanged,
//  stored: [addresses], status: text or null}
val ReportObject(const CycleReport& report) {
  val object = val::object();
  object.set("instructions", val(static_cast<double>(report.Instructions)));
  object.set("accumulatorChanged", val(report.AccumulatorChanged));
  object.set("programCounterChanged", val(report.ProgramCounterChanged));
  val stored = val::array();
  if (!report.Stored.Empty()) {
    for (Cell address = 0; address < static_cast<Cell>(kMemorySize); ++address) {
      if (report.Stored.Contains(address)) stored.call<void>("push", val(address));
    }
  }
  object.set("stored", stored);
  object.set("status", report.Status ? val(*report.Status) : val::null());
  return object;
}

// The window's machine and the commands on it.
class Machine {
 public:
  void Reset() { machine_.Reset(); }
  std::u16string MemoryRow(Cell address) const { return Ascii(FormatMemoryRow(machine_, address)); }
  std::u16string AccumulatorText() const { return Ascii(FormatWord(machine_.Accumulator())); }
  std::u16string ProgramCounterText() const { return Ascii(FormatWord(machine_.ProgramCounter())); }
  pelmora::Cell CellAt(int index) const {
    return machine_.Cells.at(static_cast<std::size_t>(index));
  }

  // The status line text afterwards; the machine was reset first.
  std::u16string Assemble(const std::u16string& paneText) {
    return AssembleProgram(SplitSourceLines(FileTextOfPaneText(paneText)), machine_).Status;
  }

  val Step(const std::u16string& programCounterText) {
    return ReportObject(StepProgram(machine_, programCounterText));
  }

  // The start command in slices: BeginRun, then ContinueRun until it returns
  // true, then RunReport.
  void BeginRun(const std::u16string& programCounterText, double limit) {
    run_ = std::make_unique<ProgramRun>(machine_, programCounterText,
                                        static_cast<std::uint64_t>(limit));
  }
  bool ContinueRun(double slice) {
    return !run_ || run_->Continue(static_cast<std::uint64_t>(slice));
  }
  val RunReport() const { return run_ ? ReportObject(run_->Report()) : val::null(); }

  // {status, writtenAddress: address or null}
  val Patch(const std::u16string& fieldText) {
    const PatchReport report = ApplyMemoryPatch(machine_, fieldText);
    val object = val::object();
    object.set("status", val(report.Status));
    object.set("writtenAddress", report.WrittenAddress ? val(*report.WrittenAddress) : val::null());
    return object;
  }

 private:
  MachineState machine_;
  std::unique_ptr<ProgramRun> run_;
};

// {text: the pane's text, encoding: the SourceEncoding it was read in,
//  note: the status note after the open, empty when there is none}
val ReadSource(const val& bytes) {
  const std::vector<unsigned char> data =
      emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
  const std::string_view view(reinterpret_cast<const char*>(data.data()), data.size());
  const SourceText read = DecodeSource(view);
  val object = val::object();
  object.set("text", val(PaneTextOfFileText(read.Text)));
  object.set("encoding", val(read.Encoding));
  object.set("note", val(std::u16string(OpenedFileNote(read))));
  return object;
}

// The bytes a save writes for the pane's text, read in `readAs`.
val EncodeFile(const std::u16string& paneText, SourceEncoding readAs) {
  const std::string bytes = EncodeSourceFile(FileTextOfPaneText(paneText), readAs);
  // A copy, since the view into the module's memory ends with `bytes`.
  return val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(),
                                          reinterpret_cast<const unsigned char*>(bytes.data())));
}

// The source pane's baseline, over the pane's text as the window compares
// its file text.
class Baseline {
 public:
  explicit Baseline(const std::u16string& paneText) : baseline_(FileTextOfPaneText(paneText)) {}
  void Reset(const std::u16string& paneText) { baseline_.Reset(FileTextOfPaneText(paneText)); }
  bool IsChanged(const std::u16string& paneText) const {
    return baseline_.IsChanged(FileTextOfPaneText(paneText));
  }

 private:
  SourceBaseline baseline_;
};

// The save question's text and its three answers.
val SaveQuestionTexts() {
  val object = val::object();
  object.set("question", val(std::u16string(kSaveQuestion)));
  object.set("save", val(std::u16string(kSaveAnswer)));
  object.set("discard", val(std::u16string(kDiscardAnswer)));
  object.set("cancel", val(std::u16string(kCancelAnswer)));
  return object;
}

// The error display's text for a file the page could not open or save,
// with the browser's reason.
std::u16string FileMessage(const std::u16string& name, const std::u16string& failure,
                           const std::u16string& reason) {
  const std::string message =
      FileErrorMessage(Utf16ToUtf8(name), Utf16ToUtf8(failure), Utf16ToUtf8(reason));
  return Utf8ToUtf16(message);
}

std::u16string SampleProgram() { return PaneTextOfFileText(kSampleProgram); }
std::u16string WordText(pelmora::Cell word) { return Ascii(FormatWord(word)); }
std::u16string AddressText(pelmora::Cell address) { return Ascii(FormatAddress(address)); }

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora) {
  using pelmora::web::Machine;
  emscripten::class_<Machine>("Machine")
      .constructor<>()
      .function("reset", &Machine::Reset)
      .function("memoryRow", &Machine::MemoryRow)
      .function("accumulatorText", &Machine::AccumulatorText)
      .function("programCounterText", &Machine::ProgramCounterText)
      .function("cell", &Machine::CellAt)
      .function("assemble", &Machine::Assemble)
      .function("step", &Machine::Step)
      .function("beginRun", &Machine::BeginRun)
      .function("continueRun", &Machine::ContinueRun)
      .function("runReport", &Machine::RunReport)
      .function("patch", &Machine::Patch);
  using pelmora::web::Baseline;
  emscripten::class_<Baseline>("SourceBaseline")
      .constructor<const std::u16string&>()
      .function("reset", &Baseline::Reset)
      .function("isChanged", &Baseline::IsChanged);
  using pelmora::SourceEncoding;
  emscripten::enum_<SourceEncoding>("SourceEncoding")
      .value("CodePage932", SourceEncoding::CodePage932)
      .value("Utf8WithMark", SourceEncoding::Utf8WithMark)
      .value("Utf8WithoutMark", SourceEncoding::Utf8WithoutMark)
      .value("Utf16Le", SourceEncoding::Utf16Le)
      .value("Utf16Be", SourceEncoding::Utf16Be);
  emscripten::function("readSourceFile", &pelmora::web::ReadSource);
  emscripten::function("encodeSourceFile", &pelmora::web::EncodeFile);
  emscripten::function("saveQuestionTexts", &pelmora::web::SaveQuestionTexts);
  emscripten::function("fileErrorMessage", &pelmora::web::FileMessage);
  emscripten::function("sampleProgram", &pelmora::web::SampleProgram);
  emscripten::function("formatWord", &pelmora::web::WordText);
  emscripten::function("formatAddress", &pelmora::web::AddressText);
  emscripten::constant("memorySize", static_cast<int>(pelmora::kMemorySize));
  emscripten::constant("instructionLimit", static_cast<double>(pelmora::kDefaultInstructionLimit));
}
