/*
 * Carries out the session's commands. Each reads the front end's shown texts, changes the machine,
 * and returns a SessionView holding only what changed, with Flags adding the step-back and
 * slow-run state last. Commands that can be stepped back are bracketed by BeginCommand and
 * EndCommand, which snapshot the machine and record the difference against the texts the view will
 * leave on screen. Runs go through BeginRun, ContinueRun and EndRun. A slow run opens a history
 * entry when it starts and closes it when it finishes or stops. File commands keep the baseline,
 * the encoding and the names used by the save question.
 */
#include "core/session/session.h"

#include <algorithm>
#include <utility>

#include "core/assembler/assembler.h"
#include "core/assembler/sample_program.h"
#include "core/assembler/source_hints.h"
#include "core/grading/case_grading.h"
#include "core/machine/memory_patch.h"
#include "core/machine/memory_row.h"
#include "core/messages.h"
#include "core/text/number_text.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

WideText WordText(Cell word) { return ToWide(FormatWord(word)); }

}  // namespace

// The patch field starts at address 0 with word value 0, joined by a colon.
WideText FirstPatchText() { return ToWide(FormatAddress(0)) + u':' + WordText(0); }

std::optional<WideText> ProgramCounterTextAfter(const RunReport& report,
                                                const MachineState& machine) {
  if (!report.ProgramCounterChanged) return std::nullopt;
  return WordText(machine.ProgramCounter());
}

WideText CaseNotLoadedMessage(std::string_view caseName, std::string_view reason) {
  return u"ケース「" + Utf8ToUtf16(caseName) + u"」を読み込めません: " + Utf8ToUtf16(reason);
}

WideText CaseLoadedMessage(std::string_view caseName) {
  return u"ケース「" + Utf8ToUtf16(caseName) + u"」を読み込みました";
}

// Starts from the shown texts and overlays only the texts the view sets. End compares this result
// with the texts from Begin, so a view that sets nothing after a command that changed no cell
// leaves no entry.
CommandTexts TextsAfter(const CommandTexts& shown, const SessionView& view) {
  CommandTexts texts = shown;
  if (view.Accumulator) texts.Accumulator = *view.Accumulator;
  if (view.ProgramCounter) texts.ProgramCounter = *view.ProgramCounter;
  if (view.Patch) texts.Patch = *view.Patch;
  if (view.Status) texts.Status = *view.Status;
  return texts;
}

// cycle_ is declared after machine_ and labels_, so both exist when it is built here with an empty
// program counter text.
Session::Session() : baseline_(kSampleProgram), cycle_(machine_, labels_, u"") {}

SessionView Session::Create() {
  machine_.Reset();
  SessionView view;
  view.Accumulator = WordText(machine_.Accumulator());
  view.ProgramCounter = WordText(machine_.ProgramCounter());
  view.Patch = FirstPatchText();
  view.FillMemory = true;
  return Flags(std::move(view));
}

WideText Session::MemoryRowText(Cell address) const {
  return ToWide(FormatMemoryRow(machine_, address));
}

WideText Session::MemoryViewText() const {
  WideText text;
  // The rows are joined by LF, with no LF after the last row.
  for (int row = 0; row < kViewRows; ++row) {
    if (row > 0) text += u'\n';
    text += MemoryRowText(viewPosition_ + row);
  }
  return text;
}

SessionView Session::Scroll(int position) {
  // Every row on view moves with the position, so all of them are redrawn.
  viewPosition_ = std::clamp(position, kFirstViewPosition, kLastViewPosition);
  SessionView view;
  view.FillMemory = true;
  return Flags(std::move(view));
}

MarkedLines Session::Marks(std::u16string_view programCounterText,
                           std::u16string_view fileText) const {
  return marks_.For(programCounterText, fileText);
}

std::optional<std::size_t> Session::LineOf(std::optional<Cell> address,
                                           std::u16string_view fileText) const {
  return marks_.LineOf(address, fileText);
}

WordMarks Session::MarksOfWords(std::u16string_view programCounterText) const {
  return MarkWords(machine_, programCounterText, stored_);
}

ShownMarks Session::MarksShown(std::u16string_view programCounterText,
                               std::u16string_view fileText) const {
  const MarkedLines lines = Marks(programCounterText, fileText);
  const WordMarks words = MarksOfWords(programCounterText);
  const Cell first = viewPosition_;
  // Gives an address's offset within the view, or none when it lies outside. For example, with
  // first 32, address 35 gives row 3.
  const auto row = [first](std::optional<Cell> address) -> std::optional<int> {
    if (!address || *address < first || *address >= first + kViewRows) return std::nullopt;
    return *address - first;
  };
  ShownMarks shown;
  shown.NextRow = row(lines.MemoryAddress);
  shown.OperandRow = row(words.Operand);
  // Walking only the addresses on view keeps StoredRows ascending and no longer than kViewRows.
  for (Cell address = first; address < first + kViewRows; ++address) {
    if (words.Stored.Contains(address)) shown.StoredRows.push_back(address - first);
  }
  shown.NextLine = lines.NextLine;
  // Stays empty unless the pane holds the text last assembled without an error.
  shown.OperandLine = LineOf(words.Operand, fileText);
  shown.ErrorLine = lines.ErrorLine;
  shown.MemoryDescription = MemoryMarksDescription(words, first, kViewRows);
  shown.SourceDescription =
      SourceMarksDescription(lines.NextLine, shown.OperandLine, lines.ErrorLine);
  return shown;
}

ShownMarks Session::FollowMarks(std::u16string_view programCounterText,
                                std::u16string_view fileText) {
  ShownMarks shown = MarksShown(programCounterText, fileText);
  // LineToFollow is set only when the next line differs from the last one returned. followedLine_
  // is updated even to none, so a line that reappears is followed again.
  if (shown.NextLine && shown.NextLine != followedLine_) shown.LineToFollow = shown.NextLine;
  followedLine_ = shown.NextLine;
  return shown;
}

WideText Session::AccumulatorTip() const { return pelmora::AccumulatorTip(machine_.Accumulator()); }

WideText Session::ProgramCounterTip(std::u16string_view programCounterText) const {
  return pelmora::ProgramCounterTip(programCounterText);
}

WideText Session::MemoryRowTip(int row) const {
  const Cell address = viewPosition_ + row;
  // Memory() is indexed by the address, so rows past memory get no tip.
  if (row < 0 || row >= kViewRows || address >= static_cast<Cell>(kMemorySize)) return {};
  return MemoryWordTip(address, machine_.Memory()[address], kinds_.Of(address), labels_);
}

WideText Session::CommandSentence(std::u16string_view statusText) const {
  return pelmora::CommandSentence(machine_.ProgramCounter(), machine_.Accumulator(), statusText);
}

WideText Session::MemoryDescription(std::u16string_view programCounterText,
                                    std::optional<int> caretRow) const {
  const WideText marks =
      MemoryMarksDescription(MarksOfWords(programCounterText), viewPosition_, kViewRows);
  return CaretRowDescription(marks, caretRow ? MemoryRowTip(*caretRow) : WideText());
}

void Session::DescribeCycle(std::u16string_view programCounterText) {
  cycle_ = InstructionCycle(machine_, labels_, programCounterText);
}

CyclePicture Session::CyclePictureNow() const {
  return PictureOfPhase(cycle_.Phases(), cycle_.Index(), machine_, labels_, kinds_);
}

std::optional<SessionView> Session::AdvancePhase(const CommandTexts& shown) {
  // While phases remain, only the cycle view changes. After the last phase, the step runs.
  if (cycle_.NextPhase()) return std::nullopt;
  return Step(shown);
}

std::optional<int> Session::PlayPhases(int milliseconds) const {
  return cycle_.PlayInterval(milliseconds);
}

bool Session::PlayNextPhase() { return cycle_.PlayNext(); }

void Session::BeginCommand(const CommandTexts& shown) {
  // Stopping a slow run closes its open history entry before Begin replaces the snapshot.
  StopSlowRun(shown);
  stored_ = {};
  history_.Begin(machine_, shown);
}

void Session::EndCommand(const CommandTexts& shown, SessionView& view) {
  // Compares against the texts the view leaves on screen, not the ones shown before.
  history_.End(machine_, TextsAfter(shown, view));
  view = Flags(std::move(view));
}

SessionView Session::Flags(SessionView view) const {
  view.CanStepBack = history_.CanStepBack();
  // Applied after History changes, so CanStepBack reflects an entry just recorded or removed.
  view.SlowRunning = SlowRunning();
  return view;
}

void Session::AddRows(const AddressSet& addresses, SessionView& view) const {
  if (addresses.Empty()) return;
  // Only addresses on view are added. The loop runs upward, so Rows stays ascending.
  for (int address = viewPosition_; address < viewPosition_ + kViewRows; ++address) {
    if (addresses.Contains(address)) view.Rows.push_back(address);
  }
}

SessionView Session::ViewOf(const RunReport& report) {
  // The addresses accumulate until a command clears them, so a slow run's ticks add up.
  stored_ |= report.Stored;
  SessionView view;
  if (report.AccumulatorChanged) view.Accumulator = WordText(machine_.Accumulator());
  AddRows(report.Stored, view);
  view.ProgramCounter = ProgramCounterTextAfter(report, machine_);
  view.Status = report.Status;
  return view;
}

SessionView Session::Assemble(const CommandTexts& shown, std::u16string_view fileText) {
  StopSlowRun(shown);
  const std::vector<WideText> lines = SplitProgramLines(fileText);
  const AssemblyResult result = AssembleProgram(lines, machine_);
  // An assembly rewrites the machine outside any entry, so earlier entries are discarded and it
  // cannot be stepped back over.
  history_.Clear();
  stored_ = {};
  labels_ = result.Labels;
  kinds_ = result.Kinds;
  marks_.Assembled(fileText, lines.size(), result);
  // The hint belongs to this status text; StatusHint returns it only while the line still shows
  // that text.
  hintedStatus_ = result.Status;
  statusHint_.clear();
  if (result.Error) {
    statusHint_ = Utf8ToUtf16(HintText(RefusedLineHints(result.Error->Line, result.Labels, lines)));
  }
  SessionView view;
  view.Accumulator = WordText(machine_.Accumulator());
  view.ProgramCounter = WordText(machine_.ProgramCounter());
  view.Status = result.Status;
  view.FillMemory = true;
  if (result.Error) view.ErrorLine = result.Error->Line;
  return Flags(std::move(view));
}

SessionView Session::Start(const CommandTexts& shown) {
  BeginRun(shown);
  // The slice equals the run's own limit, so the run ends in this one call.
  ContinueRun(runLimit_);
  return EndRun(shown);
}

SessionView Session::Step(const CommandTexts& shown) {
  BeginCommand(shown);
  SessionView view = ViewOf(StepProgram(machine_, shown.ProgramCounter));
  EndCommand(shown, view);
  return view;
}

SessionView Session::StepBack(const CommandTexts& shown) {
  StopSlowRun(shown);
  // Nothing stays marked as stored after a step back. With no entry, the view carries only the
  // flags.
  stored_ = {};
  SessionView view;
  if (std::optional<Restored> restored = history_.StepBack(machine_)) {
    view.Accumulator = std::move(restored->Texts.Accumulator);
    view.ProgramCounter = std::move(restored->Texts.ProgramCounter);
    view.Patch = std::move(restored->Texts.Patch);
    view.Status = std::move(restored->Texts.Status);
    AddRows(restored->Memory, view);
  }
  return Flags(std::move(view));
}

SessionView Session::RunToLine(const CommandTexts& shown, std::size_t line) {
  if (!CanRunToLine(line)) return Flags({});
  // A line's index is its word's address, so the line becomes the break address.
  BeginRun(shown, static_cast<Cell>(line));
  ContinueRun(runLimit_);
  return EndRun(shown);
}

SessionView Session::Patch(const CommandTexts& shown) {
  BeginCommand(shown);
  const PatchReport report = ApplyMemoryPatch(machine_, shown.Patch);
  SessionView view;
  view.Status = report.Status;
  // A written word is marked as stored and redrawn when it is on view.
  if (report.WrittenAddress) {
    AddressSet written;
    written.Add(*report.WrittenAddress);
    stored_ |= written;
    AddRows(written, view);
  }
  EndCommand(shown, view);
  return view;
}

void Session::BeginRun(const CommandTexts& shown, std::optional<Cell> breakAddress,
                       std::uint64_t limit) {
  BeginCommand(shown);
  run_.reset();
  run_.emplace(machine_, shown.ProgramCounter, limit, breakAddress);
  runBreak_ = breakAddress;
  runLimit_ = limit;
}

// No run counts as finished, so a caller's loop ends.
bool Session::ContinueRun(std::uint64_t slice) { return !run_ || run_->Continue(slice); }

SessionView Session::EndRun(const CommandTexts& shown) {
  if (!run_) return Flags({});
  RunReport report = run_->Report();
  if (runBreak_) ClearStaleBreakMessage(report, shown.Status);
  run_.reset();
  SessionView view = ViewOf(report);
  EndCommand(shown, view);
  return view;
}

SessionView Session::SlowRun(const CommandTexts& shown, std::uint64_t limit) {
  // Pressing slow run again during a slow run stops it.
  if (SlowRunning()) return StopSlowRun(shown);
  stored_ = {};
  // This entry stays open across ticks and closes at the last tick or on stop, so the whole slow
  // run is one step back.
  history_.Begin(machine_, shown);
  slowRun_.emplace(limit);
  return Flags({});
}

SessionView Session::SlowRunTick(const CommandTexts& shown) {
  if (!slowRun_) return Flags({});
  SessionView view = ViewOf(slowRun_->Tick(machine_, shown.ProgramCounter));
  if (slowRun_->Finished()) {
    slowRun_.reset();
    // Closes against the texts this last tick's view leaves on screen.
    history_.End(machine_, TextsAfter(shown, view));
  }
  return Flags(std::move(view));
}

SessionView Session::StopSlowRun(const CommandTexts& shown) {
  if (slowRun_) {
    slowRun_.reset();
    // Nothing new is drawn on a stop, so the shown texts are the texts after it.
    history_.End(machine_, shown);
  }
  return Flags({});
}

SessionView Session::LoadCase(const CommandTexts& shown, std::u16string_view fileText,
                              const AssignmentCase& entry) {
  // Tried on a copy first: a case that cannot be set up leaves the machine.
  const ProgramResult trial = AssembleSourceText(fileText);
  // A case is prepared only when the trial assembles with no error and no status. A missing label
  // returns below before Assemble, leaving the machine and the history unchanged.
  std::optional<PreparedCase> prepared;
  if (!trial.Error && trial.Status.empty()) {
    std::string missing;
    prepared = PrepareCase(entry, trial, &missing);
    if (!prepared) {
      StopSlowRun(shown);
      SessionView view;
      view.Status = CaseNotLoadedMessage(entry.Name, missing);
      // Ties the missing-label hint to this exact message.
      hintedStatus_ = *view.Status;
      statusHint_ =
          Utf8ToUtf16(MissingLabelsHint(entry, trial.Labels, SplitProgramLines(fileText)));
      return Flags(std::move(view));
    }
  }
  SessionView view = Assemble(shown, fileText);
  // When the trial failed or the assembler reported a status, Assemble's view stands and no case
  // is set.
  if (!prepared || !view.Status->empty()) return view;  // the assembler's message stands

  const CommandTexts assembled = TextsAfter(shown, view);
  // The snapshot is taken after the assembly, so stepping back returns to the freshly assembled
  // machine, not to the machine from before it.
  history_.Begin(machine_, assembled);
  machine_ = prepared->Machine;
  view.Accumulator = WordText(machine_.Accumulator());
  view.ProgramCounter = prepared->StartText;
  view.Status = CaseLoadedMessage(entry.Name);
  EndCommand(assembled, view);
  return view;
}

WideText Session::StatusHint(std::u16string_view statusText) const {
  // No hint is given once the status line shows any other text.
  if (statusHint_.empty() || statusText != hintedStatus_) return {};
  return statusHint_;
}

void Session::OpenAssignment(pelmora::Assignment assignment) {
  assignment_.emplace(std::move(assignment));
}

const AssignmentView* Session::CurrentAssignment() const {
  return assignment_ ? &*assignment_ : nullptr;
}

void Session::CheckAssignment(std::u16string_view fileText) {
  if (assignment_) assignment_->Check(fileText);
}

SessionView Session::LoadAssignmentRow(const CommandTexts& shown, std::u16string_view fileText,
                                       std::size_t row) {
  // A missing assignment or a row it cannot load changes nothing.
  if (!assignment_ || !assignment_->CanLoad(row)) return Flags({});
  return LoadCase(shown, fileText, assignment_->Assignment().Cases[row]);
}

bool Session::NeedsSaveQuestion(std::u16string_view fileText) const {
  return baseline_.IsChanged(fileText);
}

void Session::ClearFileNote(const CommandTexts& shown, SessionView& view) {
  // The status line is cleared only while it still shows the old note; any other message stays.
  if (!fileNote_.empty() && shown.Status == fileNote_) view.Status = WideText();
  fileNote_.clear();
}

void Session::ShowFileNote(const WideText& note, SessionView& view) {
  if (note.empty()) return;
  view.Status = note;
  fileNote_ = note;
}

SessionView Session::New(const CommandTexts& shown) {
  StopSlowRun(shown);
  // New empties the baseline, encoding and file name, but keeps saveName_.
  baseline_.Reset(u"");
  readAs_ = SourceEncoding::CodePage932;
  fileName_.clear();
  SessionView view;
  view.Source = WideText();
  ClearFileNote(shown, view);
  return Flags(std::move(view));
}

SessionView Session::Open(const CommandTexts& shown, std::string_view bytes,
                          std::u16string_view name) {
  StopSlowRun(shown);
  SourceText read = DecodeSource(bytes);
  baseline_.Reset(read.Text);
  readAs_ = read.Encoding;
  fileName_ = name;
  saveName_ = name;
  SessionView view;
  // Only a file read as UTF-8 without a mark, or one whose separators were
  // replaced, is reported; any other open leaves the status line as it was.
  ClearFileNote(shown, view);
  // The old note is cleared first, so a new note replaces it while an open without a note leaves
  // the line as it was.
  ShowFileNote(OpenedFileNote(read), view);
  view.Source = std::move(read.Text);
  return Flags(std::move(view));
}

std::string Session::SaveBytes(std::u16string_view fileText) {
  // Kept until Saved, so the baseline becomes the text that was encoded, even if the pane changed
  // during the write.
  pendingSave_ = fileText;
  return EncodeSourceFile(fileText, readAs_);
}

SessionView Session::Saved(const CommandTexts& shown, std::u16string_view name,
                           std::u16string_view keptNote) {
  baseline_.Reset(pendingSave_);
  fileName_ = name;
  saveName_ = name;
  SessionView view;
  ClearFileNote(shown, view);
  WideText note = SavedFileNote(pendingSave_, readAs_);
  // The separator appears only between two non-empty parts. For example, notes A and B give A, the
  // separator, then B; an empty file note gives B alone.
  if (!note.empty() && !keptNote.empty()) note += kNoteSeparator;
  note += keptNote;
  ShowFileNote(note, view);
  return Flags(std::move(view));
}

SessionView Session::Restore(std::u16string_view fileText, SourceEncoding encoding,
                             std::u16string_view name) {
  // No baseline remains, so the restored text is not taken as the text last opened or saved.
  baseline_.Forget();
  readAs_ = encoding;
  fileName_ = name;
  saveName_ = name;
  SessionView view;
  view.Source = WideText(fileText);
  return Flags(std::move(view));
}

}  // namespace pelmora
