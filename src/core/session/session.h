// One user's session with the machine, as the window and the page both hold
// it: the machine, step back, the marks, the runs in slices and the slow run,
// and the source pane's file state (the baseline of unsaved changes, the
// encoding it was read in, the name last opened or saved). A front end reads
// its controls' texts, calls a command, and draws the SessionView it gets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cycle/cycle_picture.h"
#include "core/cycle/instruction_phases.h"
#include "core/files/source_file.h"
#include "core/grading/assembled_program.h"
#include "core/grading/assignment.h"
#include "core/machine/machine.h"
#include "core/machine/run_commands.h"
#include "core/session/assignment_view.h"
#include "core/session/history.h"
#include "core/session/program_marks.h"
#include "core/session/source_baseline.h"
#include "core/session/view_aids.h"
#include "core/session/view_constants.h"

namespace pelmora {

// What a command changed on screen. A text is present when its control is
// to show a new one; absent, the control keeps what it shows, the user's
// typing included.
struct SessionView {
  std::optional<WideText> Accumulator;
  std::optional<WideText> ProgramCounter;
  std::optional<WideText> Patch;
  std::optional<WideText> Status;
  std::optional<WideText> Source;  // the source pane's new text, lines by CR LF
  bool FillMemory = false;         // every row on view is drawn anew
  std::vector<Cell> Rows;          // otherwise these rows on view, ascending
  // After an assembly that failed: the line whose start takes the cursor.
  std::optional<std::size_t> ErrorLine;
  bool CanStepBack = false;
  bool SlowRunning = false;
};

// The marks as a front end shows them, on the memory view's rows from its
// first address and on the source pane's lines, drawn in this order, with
// what a screen reader says of each pane's marks.
struct ShownMarks {
  std::optional<int> NextRow;     // the next instruction's word, when on view
  std::optional<int> OperandRow;  // the word it reads or writes, when on view
  std::vector<int> StoredRows;    // the words the last command stored, on view
  std::optional<std::size_t> NextLine;
  std::optional<std::size_t> OperandLine;
  std::optional<std::size_t> ErrorLine;
  WideText MemoryDescription;
  WideText SourceDescription;
  // The line the source pane scrolls to show: the next instruction's, when
  // it moved since the marks were last shown (FollowMarks only), so that
  // the user may scroll the pane elsewhere between commands.
  std::optional<std::size_t> LineToFollow;
};

// The program counter field after a step or a run: the new value's text when
// the program counter advanced; absent when it did not, so that the field
// keeps the text it read.
std::optional<WideText> ProgramCounterTextAfter(const RunReport& report,
                                                const MachineState& machine);

// "ケース「name」を読み込めません: reason", for a case whose label the
// program lacks; "ケース「name」を読み込みました" once it is set up.
WideText CaseNotLoadedMessage(std::string_view caseName, std::string_view reason);
WideText CaseLoadedMessage(std::string_view caseName);

class Session {
 public:
  // The sample program in the pane, unchanged, read as code page 932.
  Session();
  // The runs hold the machine by reference.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The start: a cleared machine, its registers and the first patch text.
  SessionView Create();

  MachineState& Machine() { return machine_; }
  const MachineState& Machine() const { return machine_; }
  const CommandHistory& History() const { return history_; }
  bool CanStepBack() const { return history_.CanStepBack(); }
  bool SlowRunning() const { return slowRun_.has_value(); }

  // The memory view: its first address, a row's text and all sixteen rows
  // separated by LF.
  int ViewPosition() const { return viewPosition_; }
  WideText MemoryRowText(Cell address) const;
  WideText MemoryViewText() const;
  // Moves the view, kept within its range; redraws every row.
  SessionView Scroll(int position);

  // The marks for the program counter field's text and the pane's file text.
  MarkedLines Marks(std::u16string_view programCounterText, std::u16string_view fileText) const;
  // The source line of a memory word while the pane holds the text last
  // assembled without an error; none otherwise.
  std::optional<std::size_t> LineOf(std::optional<Cell> address,
                                    std::u16string_view fileText) const;
  // The labels of the last assembly, for the words the views decode.
  const LabelTable& Labels() const { return labels_; }
  // The words the last command stored (a slow run's, all its ticks'); the
  // next command, an assembly and step back clear them.
  const AddressSet& Stored() const { return stored_; }
  // The memory view's marks for the program counter field's text.
  WordMarks MarksOfWords(std::u16string_view programCounterText) const;
  // All the marks for the program counter field's text and the pane's file
  // text, as the view shows them now.
  ShownMarks MarksShown(std::u16string_view programCounterText, std::u16string_view fileText) const;
  // As MarksShown, for a front end that draws them now: with the line to
  // follow, which it takes as followed.
  ShownMarks FollowMarks(std::u16string_view programCounterText, std::u16string_view fileText);

  // The kinds of the words, by the lines of the last assembly.
  const WordKinds& Kinds() const { return kinds_; }
  // The tooltips of the fields, and of row `row` of the memory view (0 at
  // its first address): empty for a row off the view or past memory.
  WideText AccumulatorTip() const;
  WideText ProgramCounterTip(std::u16string_view programCounterText) const;
  WideText MemoryRowTip(int row) const;
  // What a screen reader hears after a command: the program counter, the
  // accumulator and the status line's text as the front end shows it now.
  WideText CommandSentence(std::u16string_view statusText) const;
  // The memory view's description for screen readers: its marks, and the
  // word of the row that holds the caret, when it is a row of the view.
  WideText MemoryDescription(std::u16string_view programCounterText,
                             std::optional<int> caretRow) const;

  // The 命令サイクル view's walk over the phases of the next instruction.
  // DescribeCycle goes back to the fetch of the instruction that a step on
  // the program counter text would execute; a front end calls it when the
  // machine or the field changed, while its view is open.
  void DescribeCycle(std::u16string_view programCounterText);
  const InstructionCycle& Cycle() const { return cycle_; }
  CyclePicture CyclePictureNow() const;
  // 段階: one phase on, and nothing to draw but the view; at the last phase,
  // the step command, whose view the front end draws (and then describes
  // the cycle of the new next instruction).
  std::optional<SessionView> AdvancePhase(const CommandTexts& shown);
  // The phases played within `milliseconds` (a slow run's tick): the time
  // each one is shown, then PlayNextPhase after each, while it returns true.
  std::optional<int> PlayPhases(int milliseconds) const;
  bool PlayNextPhase();

  // The commands. `shown` holds the texts of the fields and the status line
  // as the front end shows them now; a command that can be taken back
  // records them, and what it changed, for step back. Every command but the
  // slow run's tick stops a slow run first.
  SessionView Assemble(const CommandTexts& shown, std::u16string_view fileText);
  SessionView Start(const CommandTexts& shown);
  SessionView Step(const CommandTexts& shown);
  SessionView StepBack(const CommandTexts& shown);
  // Runs until the word at the line's address; nothing for a line past memory.
  SessionView RunToLine(const CommandTexts& shown, std::size_t line);
  SessionView Patch(const CommandTexts& shown);

  // The start command or the run to a line in slices, for a front end that
  // stays responsive meanwhile: BeginRun, ContinueRun until it returns true,
  // then EndRun with the texts shown then. Start and RunToLine are this run
  // taken in one slice, so that every rule of a run's end is EndRun's.
  void BeginRun(const CommandTexts& shown, std::optional<Cell> breakAddress = std::nullopt,
                std::uint64_t limit = kDefaultInstructionLimit);
  bool ContinueRun(std::uint64_t slice);
  SessionView EndRun(const CommandTexts& shown);

  // The slow run command starts a slow run, or stops the one going on; the
  // whole slow run is one command to step back over. A tick runs one
  // instruction; after the last, SlowRunning is false.
  SessionView SlowRun(const CommandTexts& shown, std::uint64_t limit = kDefaultInstructionLimit);
  SessionView SlowRunTick(const CommandTexts& shown);
  SessionView StopSlowRun(const CommandTexts& shown);

  // Assembles as Assemble does, then sets the case's words and its start as
  // one command to step back over. A label the case names and the program
  // lacks changes nothing but the status line.
  SessionView LoadCase(const CommandTexts& shown, std::u16string_view fileText,
                       const AssignmentCase& entry);

  // Why the status line's text came to be, when it is the message of the
  // last assembly's error or of the last case that could not be loaded and
  // a look-alike explains it (a full-width character, a label in other
  // letter case, a tab or full-width space after a data label): the
  // sentences one per line; empty otherwise. The message itself stays as
  // it is; a front end shows these beside it.
  WideText StatusHint(std::u16string_view statusText) const;
  // The 課題 view: the assignment last opened, which replaces the one
  // before; none before the first.
  void OpenAssignment(pelmora::Assignment assignment);
  const AssignmentView* CurrentAssignment() const;
  // 確認 on the pane's file text; the machine, the fields and step back
  // stay as they are.
  void CheckAssignment(std::u16string_view fileText);
  // The row's case loaded as LoadCase loads it, when the view CanLoad it;
  // nothing otherwise.
  SessionView LoadAssignmentRow(const CommandTexts& shown, std::u16string_view fileText,
                                std::size_t row);

  // Files. The save question is needed before the pane's text is replaced
  // or the program ends while the text differs from the one last opened,
  // saved or started with.
  bool NeedsSaveQuestion(std::u16string_view fileText) const;
  // An empty pane, read as code page 932 again, with no file name.
  SessionView New(const CommandTexts& shown);
  // A file's bytes as the pane's new text, with the file's name.
  SessionView Open(const CommandTexts& shown, std::string_view bytes, std::u16string_view name);
  // The bytes that save writes for the text. Once they are written, Saved
  // takes this text as the baseline and the name as the file's; a failed
  // write calls nothing, and both stay as they were. keptNote tells what the
  // write could not keep of the old file; it follows the file note.
  std::string SaveBytes(std::u16string_view fileText);
  SessionView Saved(const CommandTexts& shown, std::u16string_view name,
                    std::u16string_view keptNote = {});
  // A text brought back from a recovery file: changed until it is saved.
  SessionView Restore(std::u16string_view fileText, SourceEncoding encoding,
                      std::u16string_view name);
  SourceEncoding ReadAs() const { return readAs_; }
  // The file the pane's text belongs to: the name last opened or saved,
  // empty after 新規 and at the start.
  const WideText& FileName() const { return fileName_; }
  // The name the save dialog offers: the last one opened or saved, which
  // 新規 keeps, as a file dialog remembers its last file.
  const WideText& SaveName() const { return saveName_; }

 private:
  void BeginCommand(const CommandTexts& shown);
  void EndCommand(const CommandTexts& shown, SessionView& view);
  // Also adds the words the report stored to Stored().
  SessionView ViewOf(const RunReport& report);
  void AddRows(const AddressSet& addresses, SessionView& view) const;
  SessionView Flags(SessionView view) const;
  // The note of the last open or save goes when the line still shows it.
  void ClearFileNote(const CommandTexts& shown, SessionView& view);
  void ShowFileNote(const WideText& note, SessionView& view);

  MachineState machine_;
  CommandHistory history_;
  ProgramMarks marks_;
  LabelTable labels_;  // the last assembly's, for loading a case and the views
  WordKinds kinds_;    // the last assembly's
  AddressSet stored_;
  std::optional<ProgramRun> run_;
  std::optional<Cell> runBreak_;
  std::uint64_t runLimit_ = kDefaultInstructionLimit;
  std::optional<pelmora::SlowRun> slowRun_;
  int viewPosition_ = kFirstViewPosition;
  SourceBaseline baseline_;
  SourceEncoding readAs_ = SourceEncoding::CodePage932;
  WideText fileName_;
  WideText saveName_;
  WideText pendingSave_;
  WideText fileNote_;      // the status note of the last open or save
  WideText hintedStatus_;  // the message that statusHint_ explains
  WideText statusHint_;
  std::optional<std::size_t> followedLine_;  // the line the source pane last followed
  InstructionCycle cycle_;
  std::optional<AssignmentView> assignment_;
};

// The texts shown after a view is drawn over `shown`.
CommandTexts TextsAfter(const CommandTexts& shown, const SessionView& view);

}  // namespace pelmora
