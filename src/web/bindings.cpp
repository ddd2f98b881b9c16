// The page's view of the core: the machine with its commands, the number
// formats and the program file format, bound with embind. Texts cross as
// UTF-16 (std::u16string), file bytes as Uint8Array; every rule stays in the
// core, and this layer only converts.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/assembler/assembler.h"
#include "core/assembler/instruction_guide.h"
#include "core/assembler/mnemonics.h"
#include "core/assembler/sample_program.h"
#include "core/assembler/word_decoder.h"
#include "core/files/file_bytes.h"
#include "core/files/source_file.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"
#include "core/machine/cycle_strip.h"
#include "core/machine/instruction_phases.h"
#include "core/machine/memory_row.h"
#include "core/machine/run_cycle.h"
#include "core/messages.h"
#include "core/session/history.h"
#include "core/session/program_marks.h"
#include "core/session/source_baseline.h"
#include "core/session/view_aids.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"

namespace pelmora::web {
namespace {

using emscripten::val;

std::u16string Ascii(const NarrowText& text) { return std::u16string(text.begin(), text.end()); }

val Addresses(const AddressSet& set) {
  val addresses = val::array();
  if (set.Empty()) return addresses;
  for (Cell address = 0; address < static_cast<Cell>(kMemorySize); ++address) {
    if (set.Contains(address)) addresses.call<void>("push", val(address));
  }
  return addresses;
}

// {instructions, accumulatorChanged, programCounterChanged,
//  stored: [addresses], status: text or null}
val ReportObject(const CycleReport& report) {
  val object = val::object();
  object.set("instructions", val(static_cast<double>(report.Instructions)));
  object.set("accumulatorChanged", val(report.AccumulatorChanged));
  object.set("programCounterChanged", val(report.ProgramCounterChanged));
  object.set("stored", Addresses(report.Stored));
  object.set("status", report.Status ? val(*report.Status) : val::null());
  return object;
}

// An assignment file as the 課題 view opens it: the assignment, or the
// reader's Japanese message when the file cannot be used.
class AssignmentFile {
 public:
  AssignmentFile(const val& bytes, const std::u16string& fileName) {
    const std::vector<unsigned char> data =
        emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    try {
      assignment_ = ParseAssignment(text, Utf16ToUtf8(fileName));
    } catch (const AssignmentError& error) {
      error_ = Utf8ToUtf16(error.what());
    }
  }
  // Empty when the file was read.
  std::u16string Error() const { return error_; }
  std::u16string Title() const { return Utf8ToUtf16(assignment_.Title); }
  std::u16string Description() const { return Utf8ToUtf16(assignment_.Description); }
  val CaseNames() const {
    val names = val::array();
    for (const AssignmentCase& entry : assignment_.Cases) {
      names.call<void>("push", val(Utf8ToUtf16(entry.Name)));
    }
    return names;
  }

  // {status, errorLine, lineText, cases: [{name, pass, reason}]}: every
  // case run on a copy assembled from the pane's text. status is the
  // assembler's status line text, empty when the text assembled; errorLine
  // and lineText, the refused line's address and text, or null.
  val Grade(const std::u16string& paneText) const {
    const FileGrade grade = GradeProgramText(FileTextOfPaneText(paneText), assignment_);
    val cases = val::array();
    for (const CaseResult& result : grade.Cases) {
      val entry = val::object();
      entry.set("name", val(Utf8ToUtf16(result.Name)));
      entry.set("pass", val(result.Pass));
      entry.set("verdict", val(Utf8ToUtf16(CaseVerdictText(result.Pass))));
      entry.set("reason", val(Utf8ToUtf16(result.Reason)));
      cases.call<void>("push", entry);
    }
    val object = val::object();
    object.set("status", val(grade.Status));
    object.set("errorLine",
               grade.Error ? val(static_cast<double>(grade.Error->Line)) : val::null());
    object.set("lineText", grade.Error ? val(grade.Error->LineText) : val::null());
    object.set("cases", cases);
    return object;
  }

  const Assignment& Get() const { return assignment_; }

 private:
  Assignment assignment_;
  std::u16string error_;
};

// ---- the cycle view and the main window's aids -------------------------

const char* PartName(CyclePart part) {
  switch (part) {
    case CyclePart::ProgramCounter:
      return "programCounter";
    case CyclePart::InstructionRegister:
      return "instructionRegister";
    case CyclePart::Decoder:
      return "decoder";
    case CyclePart::Alu:
      return "alu";
    case CyclePart::Accumulator:
      return "accumulator";
    case CyclePart::MemoryWord:
      return "memoryWord";
    case CyclePart::AddressBus:
      return "addressBus";
    case CyclePart::DataBus:
      return "dataBus";
  }
  return "";
}

val Optional(std::optional<Cell> value) { return value ? val(*value) : val::null(); }

// {kind, lit: [part names], memoryWord, values: [{part, value, text, decoded}], sentence}
val PhaseObject(const InstructionPhase& phase) {
  constexpr CyclePart kParts[] = {
      CyclePart::ProgramCounter, CyclePart::InstructionRegister,
      CyclePart::Decoder,        CyclePart::Alu,
      CyclePart::Accumulator,    CyclePart::MemoryWord,
      CyclePart::AddressBus,     CyclePart::DataBus,
  };
  val lit = val::array();
  for (const CyclePart part : kParts) {
    if (phase.Lit.Contains(part)) lit.call<void>("push", val(PartName(part)));
  }
  val values = val::array();
  for (const PartValue& value : phase.Values) {
    val entry = val::object();
    entry.set("part", val(PartName(value.Part)));
    entry.set("value", val(value.Value));
    entry.set("text", val(value.Text));
    entry.set("decoded", val(value.Decoded));
    values.call<void>("push", entry);
  }
  val object = val::object();
  object.set("kind", val(static_cast<int>(phase.Kind)));
  object.set("lit", lit);
  object.set("memoryWord", Optional(phase.MemoryWord));
  object.set("values", values);
  object.set("sentence", val(phase.Sentence));
  return object;
}

// {phases: [...], fetchAddress, operandWord, accumulatorText, programCounterText,
//  strip: [{address, row, decoded}]}: the next instruction as the cycle view draws it.
val PhasesObject(const InstructionPhases& phases, const MachineState& machine,
                 const LabelTable& labels) {
  val list = val::array();
  for (const InstructionPhase& phase : phases.Phases) list.call<void>("push", PhaseObject(phase));
  val strip = val::array();
  for (const Cell address : StripAddresses(phases.FetchAddress, phases.OperandWord)) {
    const Cell word = machine.Memory()[address];
    val row = val::object();
    row.set("address", val(address));
    row.set("word", val(word));
    row.set("row", val(Ascii(FormatMemoryRow(machine, address))));
    row.set("decoded", val(DecodeWord(word, labels)));
    strip.call<void>("push", row);
  }
  val object = val::object();
  object.set("phases", list);
  object.set("fetchAddress", Optional(phases.FetchAddress));
  object.set("operandWord", Optional(phases.OperandWord));
  object.set("accumulatorText", val(FormatValueText(machine.Accumulator())));
  object.set("programCounterText",
             phases.FetchAddress ? val(FormatValueText(*phases.FetchAddress)) : val::null());
  object.set("strip", strip);
  return object;
}

// The memory rows and the source lines the marks fall on, with their
// descriptions: {memoryAddress, nextLine, errorLine, operandAddress,
// operandLine, memoryDescription, sourceDescription}; numbers or null.
val AidsObject(const MachineState& machine, const ProgramMarks& marks,
               const std::u16string& programCounterText, const std::u16string& paneText,
               const val& storedAddresses, Cell first, int rows) {
  AddressSet stored;
  for (const Cell address : emscripten::convertJSArrayToNumberVector<Cell>(storedAddresses)) {
    stored.Add(address);
  }
  const WordMarks words = MarkWords(machine, programCounterText, stored);
  const WideText source = FileTextOfPaneText(paneText);
  const MarkedLines lines = marks.For(programCounterText, source);
  const std::optional<std::size_t> operandLine = marks.LineOf(words.Operand, source);
  val object = val::object();
  object.set("memoryAddress", Optional(lines.MemoryAddress));
  object.set("nextLine", lines.NextLine ? val(static_cast<double>(*lines.NextLine)) : val::null());
  object.set("errorLine",
             lines.ErrorLine ? val(static_cast<double>(*lines.ErrorLine)) : val::null());
  object.set("operandAddress", Optional(words.Operand));
  object.set("operandLine", operandLine ? val(static_cast<double>(*operandLine)) : val::null());
  object.set("memoryDescription", val(MemoryMarksDescription(words, first, rows)));
  object.set("sourceDescription",
             val(SourceMarksDescription(lines.NextLine, operandLine, lines.ErrorLine)));
  return object;
}

std::u16string ProgramCounterTipText(const std::u16string& text) { return ProgramCounterTip(text); }

// ---- the machine ---------------------------------------------------------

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

  // The status line text afterwards; the machine was reset first. The
  // assembly clears the step-back history and sets the source marks.
  std::u16string Assemble(const std::u16string& paneText) {
    const WideText source = FileTextOfPaneText(paneText);
    const std::vector<WideText> lines = SplitProgramLines(source);
    const AssemblyResult result = AssembleProgram(lines, machine_);
    history_.Clear();
    labels_ = result.Labels;
    marks_.Assembled(source, lines.size(), result);
    return result.Status;
  }

  // {memoryAddress, nextLine, errorLine}, each a number or null: what the
  // memory view and the source pane mark for these texts.
  val Marks(const std::u16string& programCounterText, const std::u16string& paneText) const {
    const MarkedLines marks = marks_.For(programCounterText, FileTextOfPaneText(paneText));
    const auto number = [](const auto& value) {
      return value ? val(static_cast<double>(*value)) : val::null();
    };
    val object = val::object();
    object.set("memoryAddress", number(marks.MemoryAddress));
    object.set("nextLine", number(marks.NextLine));
    object.set("errorLine", number(marks.ErrorLine));
    return object;
  }

  // Step back: BeginCommand before a command that can be taken back, with
  // the texts of the accumulator, program counter and patch fields and the
  // status line; EndCommand after it with the texts then.
  void BeginCommand(const std::u16string& accumulator, const std::u16string& programCounter,
                    const std::u16string& patch, const std::u16string& status) {
    history_.Begin(machine_, {accumulator, programCounter, patch, status});
  }
  void EndCommand(const std::u16string& accumulator, const std::u16string& programCounter,
                  const std::u16string& patch, const std::u16string& status) {
    history_.End(machine_, {accumulator, programCounter, patch, status});
  }
  bool CanStepBack() const { return history_.CanStepBack(); }

  // A case of the assignment set up in the program last assembled, as one
  // command to step back over: its words set and its start in the program
  // counter field. The texts are the fields' and the status line's before.
  // {programCounter: the field's text} or {reason} when the program lacks a
  // label the case names, and then nothing changes.
  val LoadCase(const AssignmentFile& file, int index, const std::u16string& accumulator,
               const std::u16string& programCounter, const std::u16string& patch,
               const std::u16string& status) {
    const AssignmentCase& entry = file.Get().Cases.at(static_cast<std::size_t>(index));
    ProgramResult assembled;
    assembled.Machine = machine_;
    assembled.Labels = labels_;
    std::string missing;
    const std::optional<PreparedCase> prepared = PrepareCase(entry, assembled, &missing);
    val object = val::object();
    if (!prepared) {
      object.set("reason", val(Utf8ToUtf16(missing)));
      return object;
    }
    history_.Begin(machine_, {accumulator, programCounter, patch, status});
    machine_ = prepared->Machine;
    history_.End(machine_, {accumulator, prepared->StartText, patch, status});
    object.set("programCounter", val(prepared->StartText));
    return object;
  }
  double HistorySize() const { return static_cast<double>(history_.Size()); }

  // {accumulator, programCounter, patch, status, memory: [addresses]}, the
  // texts and words as they were before the last command; null when there
  // is nothing to take back.
  val StepBack() {
    const std::optional<Restored> restored = history_.StepBack(machine_);
    if (!restored) return val::null();
    val object = val::object();
    object.set("accumulator", val(restored->Texts.Accumulator));
    object.set("programCounter", val(restored->Texts.ProgramCounter));
    object.set("patch", val(restored->Texts.Patch));
    object.set("status", val(restored->Texts.Status));
    object.set("memory", Addresses(restored->Memory));
    return object;
  }

  // The slow run: StartSlowRun, then SlowRunTick on a timer until its
  // report says `finished`.
  void StartSlowRun(double limit) { slowRun_.emplace(static_cast<std::uint64_t>(limit)); }
  val SlowRunTick(const std::u16string& programCounterText) {
    if (!slowRun_) return val::null();
    val report = ReportObject(slowRun_->Tick(machine_, programCounterText));
    report.set("finished", val(slowRun_->Finished()));
    if (slowRun_->Finished()) slowRun_.reset();
    return report;
  }
  void EndSlowRun() { slowRun_.reset(); }

  val Step(const std::u16string& programCounterText) {
    return ReportObject(StepProgram(machine_, programCounterText));
  }

  // The start command in slices: BeginRun, then ContinueRun until it returns
  // true, then RunReport.
  void BeginRun(const std::u16string& programCounterText, double limit) {
    run_ = std::make_unique<ProgramRun>(machine_, programCounterText,
                                        static_cast<std::uint64_t>(limit));
  }
  // The run to a line: as BeginRun, stopping before the word at
  // `breakAddress` after the first instruction.
  void BeginRunTo(const std::u16string& programCounterText, double limit, Cell breakAddress) {
    run_ = std::make_unique<ProgramRun>(machine_, programCounterText,
                                        static_cast<std::uint64_t>(limit), breakAddress);
  }
  bool ContinueRun(double slice) {
    return !run_ || run_->Continue(static_cast<std::uint64_t>(slice));
  }
  val RunReport() const { return run_ ? ReportObject(run_->Report()) : val::null(); }
  // The run to a line's report, given the status line it ends on.
  val RunToReport(const std::u16string& shownStatus) const {
    if (!run_) return val::null();
    CycleReport report = run_->Report();
    ClearStaleBreakMessage(report, shownStatus);
    return ReportObject(report);
  }

  // {status, writtenAddress: address or null}
  val Patch(const std::u16string& fieldText) {
    const PatchReport report = ApplyMemoryPatch(machine_, fieldText);
    val object = val::object();
    object.set("status", val(report.Status));
    object.set("writtenAddress", report.WrittenAddress ? val(*report.WrittenAddress) : val::null());
    return object;
  }

  // The cycle view and the aids, from the block above the class.
  val NextPhases(const std::u16string& programCounterText) const {
    return PhasesObject(DescribeNextInstruction(machine_, labels_, programCounterText), machine_,
                        labels_);
  }
  val Aids(const std::u16string& programCounterText, const std::u16string& paneText,
           const val& stored, Cell first, int rows) const {
    return AidsObject(machine_, marks_, programCounterText, paneText, stored, first, rows);
  }
  std::u16string DecodedWord(Cell word) const { return DecodeWord(word, labels_); }
  std::u16string AccumulatorTipText() const { return AccumulatorTip(machine_.Accumulator()); }
  std::u16string MemoryWordTipText(Cell address) const {
    if (address < 0 || address >= static_cast<Cell>(kMemorySize)) return u"";
    return MemoryWordTip(address, machine_.Memory()[address], labels_);
  }

 private:
  MachineState machine_;
  std::unique_ptr<ProgramRun> run_;
  CommandHistory history_;
  ProgramMarks marks_;
  LabelTable labels_;  // the last assembly's, for loading a case
  std::optional<SlowRun> slowRun_;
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

// The status note after saving the pane's text, read in `readAs`; empty
// when there is none.
std::u16string SavedNote(const std::u16string& paneText, SourceEncoding readAs) {
  return SavedFileNote(FileTextOfPaneText(paneText), readAs);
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

// The error display's text for a file over the size limit, which the page
// refuses before reading it.
std::u16string FileTooLargeMessage(const std::u16string& name) {
  return Utf8ToUtf16(OpenErrorMessage(Utf16ToUtf8(name), EFBIG));
}

// The number of program lines in the pane's text, as the assembler reads
// them; the source pane's address gutter numbers these.
double SourceLineCount(const std::u16string& paneText) {
  return static_cast<double>(SplitSourceLines(FileTextOfPaneText(paneText)).size());
}

std::u16string Text(std::u16string_view text) { return std::u16string(text); }

// The instruction list's texts: {operations: [{mnemonic, code, base,
// effect}], wordHelp, dataForms: [{form, examples}], dataLineHelp,
// labelHelp, exampleLines: [...], exampleHelp}.
val InstructionGuide() {
  val operations = val::array();
  for (std::size_t k = 0; k < kMnemonics.size(); ++k) {
    val operation = val::object();
    operation.set("mnemonic",
                  val(std::u16string(kMnemonics[k].Text.begin(), kMnemonics[k].Text.end())));
    operation.set("code", val(static_cast<int>(kMnemonics[k].Code)));
    operation.set("base", val(Ascii(FormatWord(BaseValue(kMnemonics[k].Code)))));
    operation.set("effect", val(Text(kOperationHelp[k].Effect)));
    operations.call<void>("push", operation);
  }
  val forms = val::array();
  for (const DataFormHelp& help : kDataFormHelp) {
    val form = val::object();
    form.set("form", val(Text(help.Form)));
    form.set("examples", val(Text(help.Examples)));
    forms.call<void>("push", form);
  }
  val example = val::array();
  for (const std::u16string_view line : kExampleLines) example.call<void>("push", val(Text(line)));
  val guide = val::object();
  guide.set("operations", operations);
  guide.set("wordHelp", val(Text(kInstructionWordHelp)));
  guide.set("dataForms", forms);
  guide.set("dataLineHelp", val(Text(kDataLineHelp)));
  guide.set("labelHelp", val(Text(kLabelHelp)));
  guide.set("exampleLines", example);
  guide.set("exampleHelp", val(Text(kExampleHelp)));
  val windowHelp = val::array();
  for (const std::u16string_view item : kWindowHelp) windowHelp.call<void>("push", val(Text(item)));
  guide.set("windowHelpHeading", val(Text(kWindowHelpHeading)));
  guide.set("windowHelp", windowHelp);
  return guide;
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
      .function("beginRunTo", &Machine::BeginRunTo)
      .function("runReport", &Machine::RunReport)
      .function("runToReport", &Machine::RunToReport)
      .function("marks", &Machine::Marks)
      .function("beginCommand", &Machine::BeginCommand)
      .function("endCommand", &Machine::EndCommand)
      .function("canStepBack", &Machine::CanStepBack)
      .function("historySize", &Machine::HistorySize)
      .function("stepBack", &Machine::StepBack)
      .function("startSlowRun", &Machine::StartSlowRun)
      .function("slowRunTick", &Machine::SlowRunTick)
      .function("endSlowRun", &Machine::EndSlowRun)
      .function("patch", &Machine::Patch)
      .function("loadCase", &Machine::LoadCase)
      .function("nextPhases", &Machine::NextPhases)
      .function("aids", &Machine::Aids)
      .function("accumulatorTip", &Machine::AccumulatorTipText)
      .function("memoryWordTip", &Machine::MemoryWordTipText)
      .function("decodeWord", &Machine::DecodedWord);
  using pelmora::web::AssignmentFile;
  emscripten::class_<AssignmentFile>("AssignmentFile")
      .constructor<const emscripten::val&, const std::u16string&>()
      .function("error", &AssignmentFile::Error)
      .function("title", &AssignmentFile::Title)
      .function("description", &AssignmentFile::Description)
      .function("caseNames", &AssignmentFile::CaseNames)
      .function("grade", &AssignmentFile::Grade);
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
  emscripten::function("savedFileNote", &pelmora::web::SavedNote);
  emscripten::function("saveQuestionTexts", &pelmora::web::SaveQuestionTexts);
  emscripten::function("fileErrorMessage", &pelmora::web::FileMessage);
  emscripten::function("fileTooLargeMessage", &pelmora::web::FileTooLargeMessage);
  emscripten::function("sourceLineCount", &pelmora::web::SourceLineCount);
  emscripten::function("instructionGuide", &pelmora::web::InstructionGuide);
  emscripten::function("sampleProgram", &pelmora::web::SampleProgram);
  emscripten::function("formatWord", &pelmora::web::WordText);
  emscripten::function("formatAddress", &pelmora::web::AddressText);
  emscripten::function("programCounterTip", &pelmora::web::ProgramCounterTipText);
  emscripten::constant("memorySize", static_cast<int>(pelmora::kMemorySize));
  emscripten::constant("instructionLimit", static_cast<double>(pelmora::kDefaultInstructionLimit));
  emscripten::constant("maxFileBytes", static_cast<double>(pelmora::kMaxFileBytes));
}
