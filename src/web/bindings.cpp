// The page's view of the core: the session with its commands, the number
// formats and the fixed texts, bound with embind. Texts cross as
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
#include "core/cycle/cycle_picture.h"
#include "core/cycle/instruction_phases.h"
#include "core/files/file_bytes.h"
#include "core/files/source_file.h"
#include "core/files/unlikely_program.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"
#include "core/machine/run_commands.h"
#include "core/messages.h"
#include "core/session/assignment_view.h"
#include "core/session/helper_placement.h"
#include "core/session/session.h"
#include "core/session/view_aids.h"
#include "core/session/view_constants.h"
#include "core/text/character_marks.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"
#include "core/texts/assignment_window_texts.h"
#include "core/texts/control_texts.h"
#include "core/texts/instruction_list_texts.h"
#include "core/texts/page_texts.h"

namespace pelmora::web {
namespace {

using emscripten::val;

std::u16string Ascii(const NarrowText& text) { return std::u16string(text.begin(), text.end()); }

std::string Bytes(const val& array) {
  const std::vector<unsigned char> data =
      emscripten::convertJSArrayToNumberVector<unsigned char>(array);
  return std::string(reinterpret_cast<const char*>(data.data()), data.size());
}

val TextOrNull(const std::optional<WideText>& text) { return text ? val(*text) : val::null(); }

template <typename Value>
val NumberOrNull(const std::optional<Value>& value) {
  return value ? val(static_cast<double>(*value)) : val::null();
}

// The fields' and the status line's texts from {accumulator, programCounter,
// patch, status}, as the page shows them.
CommandTexts Shown(const val& texts) {
  return {texts["accumulator"].as<std::u16string>(), texts["programCounter"].as<std::u16string>(),
          texts["patch"].as<std::u16string>(), texts["status"].as<std::u16string>()};
}

// {accumulator, programCounter, patch, status, source: text or null (the
//  source as the pane's text, lines by LF), fillMemory, rows: [addresses],
//  errorLine: line or null, canStepBack, slowRunning}
val ViewObject(const SessionView& view) {
  val rows = val::array();
  for (const Cell address : view.Rows) rows.call<void>("push", val(address));
  val object = val::object();
  object.set("accumulator", TextOrNull(view.Accumulator));
  object.set("programCounter", TextOrNull(view.ProgramCounter));
  object.set("patch", TextOrNull(view.Patch));
  object.set("status", TextOrNull(view.Status));
  object.set("source", view.Source ? val(PaneTextOfFileText(*view.Source)) : val::null());
  object.set("fillMemory", val(view.FillMemory));
  object.set("rows", rows);
  object.set("errorLine", NumberOrNull(view.ErrorLine));
  object.set("canStepBack", val(view.CanStepBack));
  object.set("slowRunning", val(view.SlowRunning));
  return object;
}

// The cycle view's boxes by CycleBoxId, as the page names them.
constexpr const char* kBoxNames[kCycleBoxCount] = {
    "programCounter", "operationCode", "instructionAddress", "decoder", "alu", "accumulator",
    "addressBus",     "dataBus"};

// A cycle picture as the page's cycle view draws it.
val CyclePictureObject(const CyclePicture& picture) {
  val boxes = val::object();
  for (std::size_t k = 0; k < kCycleBoxCount; ++k) {
    val box = val::object();
    box.set("title", val(picture.Boxes[k].Title));
    box.set("value", val(picture.Boxes[k].Value));
    box.set("lit", val(picture.Boxes[k].Lit));
    boxes.set(kBoxNames[k], box);
  }
  val strip = val::array();
  for (const CycleStripRow& row : picture.Strip) {
    val entry = val::object();
    entry.set("address", val(row.Address));
    entry.set("text", val(row.Text));
    entry.set("tag", val(row.Tag));
    entry.set("lit", val(row.Lit));
    entry.set("gapBefore", val(row.GapBefore));
    strip.call<void>("push", entry);
  }
  val object = val::object();
  object.set("index", val(static_cast<double>(picture.Index)));
  object.set("count", val(static_cast<double>(picture.Count)));
  object.set("heading", val(picture.Heading));
  object.set("sentence", val(picture.Sentence));
  object.set("boxes", boxes);
  object.set("strip", strip);
  return object;
}

val MarksObject(const ShownMarks& marks) {
  val stored = val::array();
  for (const int row : marks.StoredRows) stored.call<void>("push", val(row));
  val object = val::object();
  object.set("nextRow", NumberOrNull(marks.NextRow));
  object.set("operandRow", NumberOrNull(marks.OperandRow));
  object.set("storedRows", stored);
  object.set("nextLine", NumberOrNull(marks.NextLine));
  object.set("operandLine", NumberOrNull(marks.OperandLine));
  object.set("errorLine", NumberOrNull(marks.ErrorLine));
  object.set("memoryDescription", val(marks.MemoryDescription));
  object.set("sourceDescription", val(marks.SourceDescription));
  object.set("lineToFollow", NumberOrNull(marks.LineToFollow));
  return object;
}

// The 課題 view's columns, as the page names them.
constexpr const char* kCaseColumnNames[] = {"case",   "sets",   "expects",
                                            "points", "result", "reason"};

// {caption, title, description, columns: [names], headings: [texts],
//  rows: [{name, sets, expects, points, toolTip, result, reason, pass: bool
//  or null, canLoad}], summary, problem, problemLine: line or null}: the
// 課題 view as the window draws it; the texts of a column by its name.
val AssignmentViewObject(const AssignmentView& view) {
  val columns = val::array();
  for (const CaseColumn column : view.Columns()) {
    columns.call<void>("push",
                       val(std::string(kCaseColumnNames[static_cast<std::size_t>(column)])));
  }
  val headings = val::array();
  for (const WideText& heading : view.Headings()) headings.call<void>("push", val(heading));
  val rows = val::array();
  for (std::size_t k = 0; k < view.Rows().size(); ++k) {
    const AssignmentRow& row = view.Rows()[k];
    val entry = val::object();
    entry.set("name", val(row.Name));
    entry.set("sets", val(row.Sets));
    entry.set("expects", val(row.Expects));
    entry.set("points", val(row.Points));
    entry.set("toolTip", val(row.ToolTip));
    entry.set("result", val(row.Result));
    entry.set("reason", val(row.Reason));
    entry.set("pass", row.Pass ? val(*row.Pass) : val::null());
    entry.set("canLoad", val(view.CanLoad(k)));
    rows.call<void>("push", entry);
  }
  val object = val::object();
  object.set("caption", val(view.Caption()));
  object.set("title", val(view.Title()));
  object.set("description", val(view.Description()));
  object.set("columns", columns);
  object.set("headings", headings);
  object.set("rows", rows);
  object.set("summary", val(view.Summary()));
  object.set("problem", val(view.Problem()));
  object.set("problemLine", NumberOrNull(view.ProblemLine()));
  return object;
}

// An assignment file as the 課題 view opens it: the assignment, or the
// reader's Japanese message when the file cannot be used.
class AssignmentFile {
 public:
  AssignmentFile(const val& bytes, const std::u16string& fileName) {
    const std::string text = Bytes(bytes);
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
    for (std::size_t k = 0; k < grade.Cases.size(); ++k) {
      const CaseResult& result = grade.Cases[k];
      val entry = val::object();
      entry.set("name", val(Utf8ToUtf16(result.Name)));
      entry.set("pass", val(result.Pass));
      entry.set("verdict", val(Utf8ToUtf16(CaseVerdictText(result.Pass))));
      entry.set("reason", val(Utf8ToUtf16(CaseReasonText(result, assignment_.Cases.at(k)))));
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

// A SourceEncoding from its number, as the page keeps it between visits;
// code page 932 for a number it does not know.
SourceEncoding KnownEncoding(int value) {
  switch (static_cast<SourceEncoding>(value)) {
    case SourceEncoding::CodePage932:
    case SourceEncoding::Utf8WithMark:
    case SourceEncoding::Utf8WithoutMark:
    case SourceEncoding::Utf16Le:
    case SourceEncoding::Utf16Be:
      return static_cast<SourceEncoding>(value);
  }
  return SourceEncoding::CodePage932;
}

// The page's session: every command takes the texts the page shows
// ({accumulator, programCounter, patch, status}) and the source pane's text
// where it reads it, and returns what to draw (ViewObject).
class PageSession {
 public:
  val Create() { return ViewObject(session_.Create()); }
  std::u16string MemoryRow(Cell address) const { return session_.MemoryRowText(address); }
  std::u16string MemoryViewText() const { return session_.MemoryViewText(); }
  int ViewPosition() const { return session_.ViewPosition(); }
  Cell CellAt(int index) const {
    return session_.Machine().Cells.at(static_cast<std::size_t>(index));
  }
  bool CanStepBack() const { return session_.CanStepBack(); }
  bool SlowRunning() const { return session_.SlowRunning(); }
  double HistorySize() const { return static_cast<double>(session_.History().Size()); }

  val Scroll(int position) { return ViewObject(session_.Scroll(position)); }

  // {nextRow, operandRow, storedRows: [rows], nextLine, operandLine,
  //  errorLine, memoryDescription, sourceDescription}: the marks for the
  //  program counter field's text and the pane's text, the memory view's by
  //  row from its first address, each row or line a number or null.
  val Marks(const std::u16string& programCounterText, const std::u16string& paneText) const {
    return MarksObject(session_.MarksShown(programCounterText, FileTextOfPaneText(paneText)));
  }
  // As marks, with lineToFollow: the line the source pane scrolls to show,
  // or null; the session takes it as followed.
  val FollowMarks(const std::u16string& programCounterText, const std::u16string& paneText) {
    return MarksObject(session_.FollowMarks(programCounterText, FileTextOfPaneText(paneText)));
  }
  // Row `row` of the memory view's tooltip, empty off the view; the memory
  // view's description with the caret's row (a number, or null).
  std::u16string MemoryRowTip(int row) const { return session_.MemoryRowTip(row); }
  std::u16string MemoryDescription(const std::u16string& programCounterText,
                                   const val& caretRow) const {
    std::optional<int> row;
    if (!caretRow.isNull()) row = caretRow.as<int>();
    return session_.MemoryDescription(programCounterText, row);
  }

  // The tooltips of the accumulator, the program counter field and a word.
  std::u16string AccumulatorTip() const {
    return pelmora::AccumulatorTip(session_.Machine().Accumulator());
  }
  std::u16string MemoryWordTip(Cell address) const {
    if (address < 0 || address >= static_cast<Cell>(kMemorySize)) return std::u16string();
    return pelmora::MemoryWordTip(address, session_.Machine().Memory()[address],
                                  session_.Kinds().Of(address), session_.Labels());
  }

  // What the cycle view draws for phase `index` of the instruction one step
  // on the program counter text executes: {index, count, sentence, boxes:
  // {programCounter, operationCode, instructionAddress, decoder, alu,
  //  accumulator, addressBus, dataBus: {title, value, lit}}, strip:
  // [{address, text, tag, lit, gapBefore}]}.
  val CyclePhase(const std::u16string& programCounterText, double index) const {
    const InstructionPhases phases =
        DescribeNextInstruction(session_.Machine(), session_.Labels(), programCounterText);
    const CyclePicture picture = PictureOfPhase(phases, static_cast<std::size_t>(index),
                                                session_.Machine(), session_.Labels());
    return CyclePictureObject(picture);
  }

  // The cycle walk: describeCycle(programCounterText) goes back to the
  // fetch; cyclePicture() as cyclePhase gives it, with the phase's heading;
  // advancePhase(shown) moves one phase and returns null, or at the last
  // phase takes the step and returns its view; playPhases(milliseconds)
  // gives the time each phase is shown, or null, and playNextPhase() after
  // each such time moves one on, true while more are left.
  void DescribeCycle(const std::u16string& programCounterText) {
    session_.DescribeCycle(programCounterText);
  }
  val CyclePictureNow() const { return CyclePictureObject(session_.CyclePictureNow()); }
  val AdvancePhase(const val& shown) {
    const std::optional<SessionView> view = session_.AdvancePhase(Shown(shown));
    return view ? ViewObject(*view) : val::null();
  }
  val PlayPhases(int milliseconds) const { return NumberOrNull(session_.PlayPhases(milliseconds)); }
  bool PlayNextPhase() { return session_.PlayNextPhase(); }

  // The 課題 view: openAssignment(file) opens a file read without error;
  // assignmentView() is null before; checkAssignment(paneText) is 確認;
  // loadAssignmentRow(shown, paneText, row) loads a row that canLoad.
  void OpenAssignment(const AssignmentFile& file);
  val CurrentAssignment() const {
    const AssignmentView* view = session_.CurrentAssignment();
    return view ? AssignmentViewObject(*view) : val::null();
  }
  void CheckAssignment(const std::u16string& paneText) {
    session_.CheckAssignment(FileTextOfPaneText(paneText));
  }
  val LoadAssignmentRow(const val& shown, const std::u16string& paneText, int row) {
    return ViewObject(session_.LoadAssignmentRow(Shown(shown), FileTextOfPaneText(paneText),
                                                 static_cast<std::size_t>(row)));
  }

  val Assemble(const val& shown, const std::u16string& paneText) {
    return ViewObject(session_.Assemble(Shown(shown), FileTextOfPaneText(paneText)));
  }
  val Step(const val& shown) { return ViewObject(session_.Step(Shown(shown))); }
  val StepBack(const val& shown) { return ViewObject(session_.StepBack(Shown(shown))); }
  val Patch(const val& shown) { return ViewObject(session_.Patch(Shown(shown))); }

  // The start command (breakLine null) or the run to a line in slices:
  // beginRun, continueRun with the slice's instruction count until it
  // returns true, then endRun.
  void BeginRun(const val& shown, const val& breakLine, double limit) {
    std::optional<Cell> breakAddress;
    if (!breakLine.isNull()) breakAddress = static_cast<Cell>(breakLine.as<double>());
    session_.BeginRun(Shown(shown), breakAddress, static_cast<std::uint64_t>(limit));
  }
  bool ContinueRun(double slice) { return session_.ContinueRun(static_cast<std::uint64_t>(slice)); }
  val EndRun(const val& shown) { return ViewObject(session_.EndRun(Shown(shown))); }

  val SlowRun(const val& shown, double limit) {
    return ViewObject(session_.SlowRun(Shown(shown), static_cast<std::uint64_t>(limit)));
  }
  val SlowRunTick(const val& shown) { return ViewObject(session_.SlowRunTick(Shown(shown))); }
  val StopSlowRun(const val& shown) { return ViewObject(session_.StopSlowRun(Shown(shown))); }

  // The sentences, one per line, that explain the status line's text when
  // it is the last assembly's error or case refusal; empty otherwise. The
  // page shows them beside the message, which stays as it is.
  std::u16string StatusHint(const std::u16string& statusText) const {
    return session_.StatusHint(statusText);
  }

  val LoadCase(const val& shown, const std::u16string& paneText, const AssignmentFile& file,
               int index) {
    const AssignmentCase& entry = file.Get().Cases.at(static_cast<std::size_t>(index));
    return ViewObject(session_.LoadCase(Shown(shown), FileTextOfPaneText(paneText), entry));
  }

  bool NeedsSaveQuestion(const std::u16string& paneText) const {
    return session_.NeedsSaveQuestion(FileTextOfPaneText(paneText));
  }
  val NewProgram(const val& shown) { return ViewObject(session_.New(Shown(shown))); }
  val Open(const val& shown, const val& bytes, const std::u16string& name) {
    return ViewObject(session_.Open(Shown(shown), Bytes(bytes), name));
  }
  // The bytes a save writes for the pane's text; once written, saved().
  val SaveBytes(const std::u16string& paneText) {
    const std::string bytes = session_.SaveBytes(FileTextOfPaneText(paneText));
    // A copy, since the view into the module's memory ends with `bytes`.
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(),
                                            reinterpret_cast<const unsigned char*>(bytes.data())));
  }
  val Saved(const val& shown, const std::u16string& name) {
    return ViewObject(session_.Saved(Shown(shown), name));
  }
  // The name the save offers: the last opened or saved; empty when none was.
  std::u16string SaveName() const { return session_.SaveName(); }
  // The encoding a save writes, as the number of its SourceEncoding value,
  // and a text kept from the last visit brought back in it: changed until
  // it is saved.
  int ReadAs() const { return static_cast<int>(session_.ReadAs()); }
  val Restore(const std::u16string& paneText, int encoding, const std::u16string& name) {
    return ViewObject(
        session_.Restore(FileTextOfPaneText(paneText), KnownEncoding(encoding), name));
  }

 private:
  Session session_;
};

void PageSession::OpenAssignment(const AssignmentFile& file) {
  if (file.Error().empty()) session_.OpenAssignment(file.Get());
}

// The error display's texts for a file the page could not open or save,
// with the browser's reason.
std::u16string OpenFailure(const std::u16string& name, const std::u16string& reason) {
  return Utf8ToUtf16(OpenFailureMessage(Utf16ToUtf8(name), Utf16ToUtf8(reason)));
}
std::u16string SaveFailure(const std::u16string& name, const std::u16string& reason) {
  return Utf8ToUtf16(SaveFailureMessage(Utf16ToUtf8(name), Utf16ToUtf8(reason)));
}

// The error display's text for a file over the size limit, which the page
// refuses before reading it.
std::u16string FileTooLargeMessage(const std::u16string& name) {
  return Utf8ToUtf16(OpenErrorMessage(Utf16ToUtf8(name), EFBIG));
}

// The question before a file that may not be a program goes into the
// pane, or null; past the size that asks anyway, its bytes are not looked at.
val UnlikelyProgram(const std::u16string& name, double size, const val& bytes) {
  const val head = bytes.call<val>("subarray", 0, static_cast<double>(kLikelyProgramBytes) + 1);
  const std::vector<unsigned char> data =
      emscripten::convertJSArrayToNumberVector<unsigned char>(head);
  const std::optional<std::string> question = UnlikelyProgramQuestion(
      Utf16ToUtf8(name), static_cast<std::size_t>(size),
      std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  return question ? val(Utf8ToUtf16(*question)) : val::null();
}

// The number of program lines in the pane's text, as the assembler reads
// them; the source pane's address gutter numbers these.
double SourceLineCount(const std::u16string& paneText) {
  return static_cast<double>(SplitSourceLines(FileTextOfPaneText(paneText)).size());
}

std::u16string Text(std::u16string_view text) { return std::u16string(text); }

// The instruction list's texts: {operations: [{mnemonic, code, base,
// effect}], wordHelp, dataForms: [{form, examples}], dataLineHelp,
// labelHelp, widthHelp, noteHelp, exampleLines: [...], exampleHelp, windowHelpHeading,
// windowHelp: [...]}.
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
  guide.set("widthHelp", val(Text(kWidthHelp)));
  guide.set("noteHelp", val(Text(kNoteHelp)));
  guide.set("exampleLines", example);
  guide.set("exampleHelp", val(Text(kExampleHelp)));
  val windowHelp = val::array();
  for (const std::u16string_view item : kWindowHelp) windowHelp.call<void>("push", val(Text(item)));
  guide.set("windowHelpHeading", val(Text(kWindowHelpHeading)));
  guide.set("windowHelp", windowHelp);
  return guide;
}

// The program counter field's tooltip: the address its text reads as.
std::u16string ProgramCounterTipText(const std::u16string& text) { return ProgramCounterTip(text); }

// True when the run to the cursor's line can run to this line.
bool CanRunTo(double line) { return line >= 0 && CanRunToLine(static_cast<std::size_t>(line)); }

std::u16string SampleProgram() { return PaneTextOfFileText(kSampleProgram); }
std::u16string WordText(pelmora::Cell word) { return Ascii(FormatWord(word)); }
std::u16string AddressText(pelmora::Cell address) { return Ascii(FormatAddress(address)); }

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora) {
  using pelmora::web::PageSession;
  emscripten::class_<PageSession>("Session")
      .constructor<>()
      .function("create", &PageSession::Create)
      .function("memoryRow", &PageSession::MemoryRow)
      .function("memoryViewText", &PageSession::MemoryViewText)
      .function("viewPosition", &PageSession::ViewPosition)
      .function("cell", &PageSession::CellAt)
      .function("canStepBack", &PageSession::CanStepBack)
      .function("slowRunning", &PageSession::SlowRunning)
      .function("historySize", &PageSession::HistorySize)
      .function("scroll", &PageSession::Scroll)
      .function("marks", &PageSession::Marks)
      .function("followMarks", &PageSession::FollowMarks)
      .function("accumulatorTip", &PageSession::AccumulatorTip)
      .function("memoryWordTip", &PageSession::MemoryWordTip)
      .function("memoryRowTip", &PageSession::MemoryRowTip)
      .function("memoryDescription", &PageSession::MemoryDescription)
      .function("cyclePhase", &PageSession::CyclePhase)
      .function("describeCycle", &PageSession::DescribeCycle)
      .function("cyclePicture", &PageSession::CyclePictureNow)
      .function("advancePhase", &PageSession::AdvancePhase)
      .function("playPhases", &PageSession::PlayPhases)
      .function("playNextPhase", &PageSession::PlayNextPhase)
      .function("openAssignment", &PageSession::OpenAssignment)
      .function("assignmentView", &PageSession::CurrentAssignment)
      .function("checkAssignment", &PageSession::CheckAssignment)
      .function("loadAssignmentRow", &PageSession::LoadAssignmentRow)
      .function("assemble", &PageSession::Assemble)
      .function("step", &PageSession::Step)
      .function("stepBack", &PageSession::StepBack)
      .function("patch", &PageSession::Patch)
      .function("beginRun", &PageSession::BeginRun)
      .function("continueRun", &PageSession::ContinueRun)
      .function("endRun", &PageSession::EndRun)
      .function("slowRun", &PageSession::SlowRun)
      .function("slowRunTick", &PageSession::SlowRunTick)
      .function("stopSlowRun", &PageSession::StopSlowRun)
      .function("loadCase", &PageSession::LoadCase)
      .function("statusHint", &PageSession::StatusHint)
      .function("needsSaveQuestion", &PageSession::NeedsSaveQuestion)
      .function("newProgram", &PageSession::NewProgram)
      .function("open", &PageSession::Open)
      .function("saveBytes", &PageSession::SaveBytes)
      .function("saved", &PageSession::Saved)
      .function("saveName", &PageSession::SaveName)
      .function("readAs", &PageSession::ReadAs)
      .function("restore", &PageSession::Restore);
  using pelmora::web::AssignmentFile;
  emscripten::class_<AssignmentFile>("AssignmentFile")
      .constructor<const emscripten::val&, const std::u16string&>()
      .function("error", &AssignmentFile::Error)
      .function("title", &AssignmentFile::Title)
      .function("description", &AssignmentFile::Description)
      .function("caseNames", &AssignmentFile::CaseNames)
      .function("grade", &AssignmentFile::Grade);
  emscripten::function("openFailureMessage", &pelmora::web::OpenFailure);
  emscripten::function("saveFailureMessage", &pelmora::web::SaveFailure);
  emscripten::function("fileTooLargeMessage", &pelmora::web::FileTooLargeMessage);
  emscripten::function("sourceLineCount", &pelmora::web::SourceLineCount);
  emscripten::function("canRunToLine", &pelmora::web::CanRunTo);
  emscripten::function("programCounterTip", &pelmora::web::ProgramCounterTipText);
  emscripten::function("unlikelyProgramQuestion", &pelmora::web::UnlikelyProgram);
  emscripten::function("instructionGuide", &pelmora::web::InstructionGuide);
  emscripten::function("sampleProgram", &pelmora::web::SampleProgram);
  emscripten::function("formatWord", &pelmora::web::WordText);
  emscripten::function("formatAddress", &pelmora::web::AddressText);
  emscripten::constant("memorySize", static_cast<int>(pelmora::kMemorySize));
  emscripten::constant("viewRows", pelmora::kViewRows);
  emscripten::constant("firstViewPosition", pelmora::kFirstViewPosition);
  emscripten::constant("lastViewPosition", pelmora::kLastViewPosition);
  emscripten::constant("slowRunMilliseconds", pelmora::kSlowRunMilliseconds);
  emscripten::constant("instructionLimit", static_cast<double>(pelmora::kDefaultInstructionLimit));
  emscripten::constant("maxFileBytes", static_cast<double>(pelmora::kMaxFileBytes));
}

// ---- the control texts ------------------------------------------------------

namespace pelmora::web {
namespace {

// [{id, caption, accessibleName, pageShortcuts, shownShortcuts}]: the texts
// of every page element the table names, by element id; empty where the
// element has none.
val ControlTextsList() {
  val list = val::array();
  for (const ControlTexts& texts : AllControlTexts()) {
    if (texts.Shown == ShownIn::Window) continue;
    val entry = val::object();
    entry.set("id", val(PageElementId(texts)));
    entry.set("caption", val(std::u16string(texts.Caption)));
    entry.set("accessibleName", val(std::u16string(texts.AccessibleName)));
    entry.set("pageShortcuts", val(std::string(texts.PageShortcuts)));
    entry.set("shownShortcuts", val(ShownPageShortcuts(texts.PageShortcuts)));
    list.call<void>("push", entry);
  }
  return list;
}

// {operationsHeading, operationColumns: [...], dataLinesHeading,
//  labelsHeading, exampleHeading}
val InstructionListHeadings() {
  const InstructionListTexts& texts = kInstructionListTexts;
  val columns = val::array();
  for (const std::u16string_view column : texts.OperationColumns) {
    columns.call<void>("push", val(std::u16string(column)));
  }
  val object = val::object();
  object.set("operationsHeading", val(std::u16string(texts.OperationsHeading)));
  object.set("operationColumns", columns);
  object.set("dataLinesHeading", val(std::u16string(texts.DataLinesHeading)));
  object.set("labelsHeading", val(std::u16string(texts.LabelsHeading)));
  object.set("exampleHeading", val(std::u16string(texts.ExampleHeading)));
  object.set("notesHeading", val(std::u16string(texts.NotesHeading)));
  return object;
}

// {width, height, boxes: {programCounter: [x, y, width, height], ...},
//  stripLeft, stripTop, stripWidth, stripRowHeight, stripGapHeight,
//  stripTagWidth, stripTagGap, addressLinkX, dataLinkX, stripAddressLinkX, stripDataLinkX}: where
//  the
// cycle view draws its parts, as the window does.
val CycleLayoutObject() {
  const CycleLayout& layout = kCycleLayout;
  val boxes = val::object();
  for (std::size_t k = 0; k < kCycleBoxCount; ++k) {
    const CycleRect& rect = layout.Boxes[k];
    val place = val::array();
    for (const int value : {rect.X, rect.Y, rect.Width, rect.Height}) {
      place.call<void>("push", val(value));
    }
    boxes.set(kBoxNames[k], place);
  }
  val object = val::object();
  object.set("width", val(layout.Width));
  object.set("height", val(layout.Height));
  object.set("boxes", boxes);
  object.set("stripLeft", val(layout.StripLeft));
  object.set("stripTop", val(layout.StripTop));
  object.set("stripWidth", val(layout.StripWidth));
  object.set("stripRowHeight", val(layout.StripRowHeight));
  object.set("stripGapHeight", val(layout.StripGapHeight));
  object.set("stripTagWidth", val(layout.StripTagWidth));
  object.set("stripTagGap", val(layout.StripTagGap));
  object.set("addressLinkX", val(layout.AddressLinkX));
  object.set("dataLinkX", val(layout.DataLinkX));
  object.set("stripAddressLinkX", val(layout.StripAddressLinkX));
  object.set("stripDataLinkX", val(layout.StripDataLinkX));
  return object;
}

// The messages only the page shows: {keptTooLarge, assignmentLinkFromFile,
// assignmentLinkOutsideSite (followed by the link's path), coreMissing,
// problemLineTip}.
val PageMessages() {
  val object = val::object();
  object.set("keptTooLarge", val(std::u16string(kKeptTooLargeMessage)));
  object.set("assignmentLinkFromFile", val(std::u16string(kAssignmentLinkFromFileMessage)));
  object.set("assignmentLinkOutsideSite", val(std::u16string(kAssignmentLinkOutsideSiteMessage)));
  object.set("coreMissing", val(std::u16string(kCoreMissingMessage)));
  object.set("problemLineTip", val(std::u16string(kProblemLineTip)));
  return object;
}

PlacementRect RectOf(const val& rect) {
  return {rect["x"].as<int>(), rect["y"].as<int>(), rect["width"].as<int>(),
          rect["height"].as<int>()};
}

// placeHelper({area, main, mainButtons: [rect], helpers: [{width, height,
//  minWidth, minHeight, buttonBand}], which, open: [{frame, buttons,
//  which}], gap}) → rect: where a helper panel first opens, by the
// window's rule; a rect is {x, y, width, height} in CSS pixels.
val PlaceHelperPanel(const val& request) {
  HelperPlacement placement;
  placement.Area = RectOf(request["area"]);
  placement.Main = RectOf(request["main"]);
  for (const val& button : emscripten::vecFromJSArray<val>(request["mainButtons"])) {
    placement.MainButtons.push_back(RectOf(button));
  }
  for (const val& helper : emscripten::vecFromJSArray<val>(request["helpers"])) {
    placement.Helpers.push_back({helper["width"].as<int>(), helper["height"].as<int>(),
                                 helper["minWidth"].as<int>(), helper["minHeight"].as<int>(),
                                 helper["buttonBand"].as<int>()});
  }
  placement.Which = request["which"].as<std::size_t>();
  for (const val& open : emscripten::vecFromJSArray<val>(request["open"])) {
    placement.Open.push_back(
        {RectOf(open["frame"]), RectOf(open["buttons"]), open["which"].as<std::size_t>()});
  }
  if (!request["gap"].isUndefined()) placement.Gap = request["gap"].as<int>();
  const PlacementRect frame = PlaceHelper(placement);
  val rect = val::object();
  rect.set("x", val(frame.X));
  rect.set("y", val(frame.Y));
  rect.set("width", val(frame.Width));
  rect.set("height", val(frame.Height));
  return rect;
}

// The 課題 view's column headings, all six, in their order.
val CaseTableHeadings() {
  val headings = val::array();
  for (const std::u16string_view heading : kCaseTableHeadings) {
    headings.call<void>("push", val(std::u16string(heading)));
  }
  return headings;
}

// The 課題 panel's cases table's column headings.
val CaseColumnHeadings() {
  val headings = val::array();
  for (const std::u16string_view heading : kCaseColumnHeadings) {
    headings.call<void>("push", val(std::u16string(heading)));
  }
  return headings;
}

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_texts) {
  emscripten::function("caseColumnHeadings", &pelmora::web::CaseColumnHeadings);
  emscripten::function("caseTableHeadings", &pelmora::web::CaseTableHeadings);
  emscripten::function("pageMessages", &pelmora::web::PageMessages);
  emscripten::function("placeHelper", &pelmora::web::PlaceHelperPanel);
  emscripten::constant("assignmentReadBytes",
                       static_cast<double>(pelmora::kAssignmentSizeLimit + 1));
  emscripten::function("cycleLayout", &pelmora::web::CycleLayoutObject);
  emscripten::function("controlTexts", &pelmora::web::ControlTextsList);
  emscripten::function("instructionListHeadings", &pelmora::web::InstructionListHeadings);
}

// ---- the source pane's character marks -------------------------------------

namespace pelmora::web {
namespace {

const char* MarkKindName(CharacterMarkKind kind) {
  switch (kind) {
    case CharacterMarkKind::FullWidth:
      return "fullWidth";
    case CharacterMarkKind::FullWidthSpace:
      return "fullWidthSpace";
    case CharacterMarkKind::Tab:
      return "tab";
  }
  return "fullWidth";
}

// [{line, start, length, kind}] for the lines first to first + count - 1
// of the pane's text (lines by LF), such as the lines on view: start and
// length in the text's UTF-16 units from the line's start, kind "fullWidth",
// "fullWidthSpace" or "tab".
val CharacterMarks(const std::u16string& paneText, double first, double count) {
  val marks = val::array();
  if (!(first >= 0) || !(count > 0)) return marks;
  for (const LineCharacterMark& entry : CharacterMarksOfLines(
           paneText, static_cast<std::size_t>(first), static_cast<std::size_t>(count))) {
    val mark = val::object();
    mark.set("line", val(static_cast<double>(entry.Line)));
    mark.set("start", val(static_cast<double>(entry.Mark.Start)));
    mark.set("length", val(static_cast<double>(entry.Mark.Length)));
    mark.set("kind", val(std::string(MarkKindName(entry.Mark.Kind))));
    marks.call<void>("push", mark);
  }
  return marks;
}

// {tab, wrappedRow}: the arrow drawn on a tab and the gutter's mark beside
// a row that a line wraps onto.
val CharacterMarkTexts() {
  val object = val::object();
  object.set("tab", val(std::u16string(kTabMark)));
  object.set("wrappedRow", val(std::u16string(kWrappedRowMark)));
  return object;
}

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_marks) {
  emscripten::function("characterMarks", &pelmora::web::CharacterMarks);
  emscripten::function("characterMarkTexts", &pelmora::web::CharacterMarkTexts);
}
