// The page's session: every command takes the texts the page shows
// ({accumulator, programCounter, patch, status}) and the source pane's text
// where it reads it, and returns what to draw.
#include <cstdint>
#include <optional>
#include <string>

#include "core/files/source_file.h"
#include "core/machine/run_commands.h"
#include "core/session/session.h"
#include "core/session/view_aids.h"
#include "web/assignment_binding.h"
#include "web/convert.h"
#include "web/cycle_binding.h"

namespace pelmora::web {
namespace {

// {accumulator, programCounter, patch, status, source: text or null (the
//  source as the pane's text, lines by LF), fillMemory, rows: [addresses],
//  errorLine: line or null, canStepBack, slowRunning}
val ViewObject(const SessionView& view) {
  return ObjectOf({
      {"accumulator", ToJs(view.Accumulator)},
      {"programCounter", ToJs(view.ProgramCounter)},
      {"patch", ToJs(view.Patch)},
      {"status", ToJs(view.Status)},
      {"source", view.Source ? ToJs(PaneTextOfFileText(*view.Source)) : val::null()},
      {"fillMemory", ToJs(view.FillMemory)},
      {"rows", ArrayOf(view.Rows)},
      {"errorLine", ToJs(view.ErrorLine)},
      {"canStepBack", ToJs(view.CanStepBack)},
      {"slowRunning", ToJs(view.SlowRunning)},
  });
}

// {nextRow, operandRow, storedRows: [rows], nextLine, operandLine,
//  errorLine, memoryDescription, sourceDescription, lineToFollow}: the
//  memory view's marks by row from its first address, the source pane's by
//  line, each a number or null.
val MarksObject(const ShownMarks& marks) {
  return ObjectOf({
      {"nextRow", ToJs(marks.NextRow)},
      {"operandRow", ToJs(marks.OperandRow)},
      {"storedRows", ArrayOf(marks.StoredRows)},
      {"nextLine", ToJs(marks.NextLine)},
      {"operandLine", ToJs(marks.OperandLine)},
      {"errorLine", ToJs(marks.ErrorLine)},
      {"memoryDescription", ToJs(marks.MemoryDescription)},
      {"sourceDescription", ToJs(marks.SourceDescription)},
      {"lineToFollow", ToJs(marks.LineToFollow)},
  });
}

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

std::uint64_t Count(double value) { return static_cast<std::uint64_t>(value); }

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

  // The marks for the program counter field's text and the pane's text.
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

  // The tooltips of the accumulator and of a word.
  std::u16string AccumulatorTip() const {
    return pelmora::AccumulatorTip(session_.Machine().Accumulator());
  }
  std::u16string MemoryWordTip(Cell address) const {
    if (address < 0 || address >= static_cast<Cell>(kMemorySize)) return std::u16string();
    return pelmora::MemoryWordTip(address, session_.Machine().Memory()[address],
                                  session_.Kinds().Of(address), session_.Labels());
  }

  // What the cycle view draws for phase `index` of the instruction one step
  // on the program counter text executes (CyclePictureObject).
  val CyclePhase(const std::u16string& programCounterText, double index) const {
    const InstructionPhases phases =
        DescribeNextInstruction(session_.Machine(), session_.Labels(), programCounterText);
    return CyclePictureObject(PictureOfPhase(phases, static_cast<std::size_t>(index),
                                             session_.Machine(), session_.Labels()));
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
  val AdvancePhase(const CommandTexts& shown) {
    const std::optional<SessionView> view = session_.AdvancePhase(shown);
    return view ? ViewObject(*view) : val::null();
  }
  val PlayPhases(int milliseconds) const { return ToJs(session_.PlayPhases(milliseconds)); }
  bool PlayNextPhase() { return session_.PlayNextPhase(); }

  // The 課題 view: openAssignment(file) opens a file read without error;
  // assignmentView() is null before; checkAssignment(paneText) is 確認;
  // loadAssignmentRow(shown, paneText, row) loads a row that canLoad.
  void OpenAssignment(const AssignmentFile& file) {
    if (file.Error().empty()) session_.OpenAssignment(file.Get());
  }
  val CurrentAssignment() const {
    const AssignmentView* view = session_.CurrentAssignment();
    return view ? AssignmentViewObject(*view) : val::null();
  }
  void CheckAssignment(const std::u16string& paneText) {
    session_.CheckAssignment(FileTextOfPaneText(paneText));
  }
  val LoadAssignmentRow(const CommandTexts& shown, const std::u16string& paneText, int row) {
    return ViewObject(session_.LoadAssignmentRow(shown, FileTextOfPaneText(paneText),
                                                 static_cast<std::size_t>(row)));
  }

  val Assemble(const CommandTexts& shown, const std::u16string& paneText) {
    return ViewObject(session_.Assemble(shown, FileTextOfPaneText(paneText)));
  }
  val Step(const CommandTexts& shown) { return ViewObject(session_.Step(shown)); }
  val StepBack(const CommandTexts& shown) { return ViewObject(session_.StepBack(shown)); }
  val Patch(const CommandTexts& shown) { return ViewObject(session_.Patch(shown)); }

  // The start command (breakLine null) or the run to a line in slices:
  // beginRun, continueRun with the slice's instruction count until it
  // returns true, then endRun.
  void BeginRun(const CommandTexts& shown, const val& breakLine, double limit) {
    std::optional<Cell> breakAddress;
    if (!breakLine.isNull()) breakAddress = static_cast<Cell>(breakLine.as<double>());
    session_.BeginRun(shown, breakAddress, Count(limit));
  }
  bool ContinueRun(double slice) { return session_.ContinueRun(Count(slice)); }
  val EndRun(const CommandTexts& shown) { return ViewObject(session_.EndRun(shown)); }

  val SlowRun(const CommandTexts& shown, double limit) {
    return ViewObject(session_.SlowRun(shown, Count(limit)));
  }
  val SlowRunTick(const CommandTexts& shown) { return ViewObject(session_.SlowRunTick(shown)); }
  val StopSlowRun(const CommandTexts& shown) { return ViewObject(session_.StopSlowRun(shown)); }

  // The sentences, one per line, that explain the status line's text when
  // it is the last assembly's error or case refusal; empty otherwise. The
  // page shows them beside the message, which stays as it is.
  std::u16string StatusHint(const std::u16string& statusText) const {
    return session_.StatusHint(statusText);
  }

  val LoadCase(const CommandTexts& shown, const std::u16string& paneText,
               const AssignmentFile& file, int index) {
    const AssignmentCase& entry = file.Get().Cases.at(static_cast<std::size_t>(index));
    return ViewObject(session_.LoadCase(shown, FileTextOfPaneText(paneText), entry));
  }

  bool NeedsSaveQuestion(const std::u16string& paneText) const {
    return session_.NeedsSaveQuestion(FileTextOfPaneText(paneText));
  }
  val NewProgram(const CommandTexts& shown) { return ViewObject(session_.New(shown)); }
  val Open(const CommandTexts& shown, const val& bytes, const std::u16string& name) {
    return ViewObject(session_.Open(shown, Bytes(bytes), name));
  }
  // The bytes a save writes for the pane's text; once written, saved().
  val SaveBytes(const std::u16string& paneText) {
    const std::string bytes = session_.SaveBytes(FileTextOfPaneText(paneText));
    // A copy, since the view into the module's memory ends with `bytes`.
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(),
                                            reinterpret_cast<const unsigned char*>(bytes.data())));
  }
  val Saved(const CommandTexts& shown, const std::u16string& name) {
    return ViewObject(session_.Saved(shown, name));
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

}  // namespace
}  // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_session) {
  using pelmora::CommandTexts;
  emscripten::value_object<CommandTexts>("CommandTexts")
      .field("accumulator", &CommandTexts::Accumulator)
      .field("programCounter", &CommandTexts::ProgramCounter)
      .field("patch", &CommandTexts::Patch)
      .field("status", &CommandTexts::Status);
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
}
