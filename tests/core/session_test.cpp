// The session's rules over the engine: what each command shows, what step
// back takes back, and how the pane's file state follows open, save and new.
#include "core/session/session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/assembler/sample_program.h"
#include "core/messages.h"
#include "core/text/number_text.h"
#include "support/source_lines.h"

namespace pelmora {
namespace {

using test_support::SourceFromLines;

WideText Word(Cell word) { return ToWide(FormatWord(word)); }

// A session driven as a front end drives it: the fields and the status line
// show what each command returned.
class SessionTest : public testing::Test {
 protected:
  SessionTest() { Show(session.Create()); }

  SessionView Show(SessionView view) {
    shown = TextsAfter(shown, view);
    if (view.Source) source = *view.Source;
    return view;
  }
  SessionView Assemble(std::u16string_view text) {
    source = text;
    return Show(session.Assemble(shown, source));
  }

  Session session;
  CommandTexts shown;
  WideText source{kSampleProgram};
};

TEST_F(SessionTest, StartsWithClearedRegistersAndTheFirstPatchText) {
  EXPECT_EQ(shown.Accumulator, Word(0));
  EXPECT_EQ(shown.ProgramCounter, Word(0));
  EXPECT_EQ(shown.Patch, u"0000:0000000000000000");
  EXPECT_FALSE(session.NeedsSaveQuestion(kSampleProgram));
  EXPECT_FALSE(session.CanStepBack());
}

TEST_F(SessionTest, AssemblyClearsStepBackAndSetsTheMarks) {
  Assemble(kSampleProgram);
  Show(session.Step(shown));
  ASSERT_TRUE(session.CanStepBack());

  const SessionView view = Assemble(kSampleProgram);
  EXPECT_FALSE(view.CanStepBack);
  EXPECT_TRUE(view.FillMemory);
  EXPECT_EQ(view.Status, u"");
  EXPECT_FALSE(view.ErrorLine);
  EXPECT_EQ(session.Marks(shown.ProgramCounter, source).NextLine, 0u);

  const SessionView failed = Assemble(SourceFromLines({"  load A", "  bogus 1", "A 1"}));
  EXPECT_EQ(failed.ErrorLine, 1u);
  EXPECT_NE(failed.Status, u"");
  EXPECT_EQ(session.Marks(shown.ProgramCounter, source).ErrorLine, 1u);
}

// A command leaves one step-back entry; stepping back shows the texts of
// before, the user's own typing included, and redraws the words it wrote.
TEST_F(SessionTest, EachCommandIsOneStepBackEntry) {
  struct Case {
    const char* name;
    std::function<SessionView(Session&, const CommandTexts&)> command;
    std::vector<Cell> rowsBack;  // the words written, which step back redraws
  };
  const Case cases[] = {
      {"start", [](Session& s, const CommandTexts& t) { return s.Start(t); }, {10}},
      {"step", [](Session& s, const CommandTexts& t) { return s.Step(t); }, {}},
      {"run to line 4", [](Session& s, const CommandTexts& t) { return s.RunToLine(t, 4); }, {10}},
      {"patch", [](Session& s, const CommandTexts& t) { return s.Patch(t); }, {7}},
      {"slices",
       [](Session& s, const CommandTexts& t) {
         s.BeginRun(t);
         while (!s.ContinueRun(1)) {
         }
         return s.EndRun(t);
       },
       {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assemble(kSampleProgram);
    shown.Accumulator = u"typed";
    shown.Patch = u"0007:0000000000000111";
    const CommandTexts before = shown;
    const MachineState machine = session.Machine();
    Show(c.command(session, shown));
    ASSERT_EQ(session.History().Size(), 1u);
    const SessionView back = Show(session.StepBack(shown));
    EXPECT_EQ(shown, before);
    EXPECT_EQ(session.Machine().Cells, machine.Cells);
    EXPECT_FALSE(back.CanStepBack);
    EXPECT_EQ(back.Rows, c.rowsBack);
  }
}

// The sentence follows the machine after each command, with the message the
// front end shows.
TEST_F(SessionTest, CommandSentenceFollowsTheMachine) {
  Assemble(kSampleProgram);
  Show(session.Step(shown));
  EXPECT_EQ(session.CommandSentence(shown.Status),
            u"プログラムカウンタ 0001 番地、アキュムレータ -8");
  Show(session.Start(shown));
  EXPECT_EQ(session.CommandSentence(shown.Status),
            u"プログラムカウンタ " + ToWide(FormatAddress(session.Machine().ProgramCounter())) +
                u" 番地、アキュムレータ 8");
  Assemble(SourceFromLines({"  load A", "  bogus 1", "A 1"}));
  ASSERT_NE(shown.Status, u"");
  EXPECT_EQ(session.CommandSentence(shown.Status),
            u"プログラムカウンタ 0000 番地、アキュムレータ 0。" + shown.Status);
}

TEST_F(SessionTest, ProgramCounterTextIsKeptUnlessItAdvanced) {
  struct Case {
    const char* program;
    const char16_t* typed;
    std::optional<WideText> shownAfterStep;
  };
  const Case cases[] = {
      {"  stop", u"0", std::nullopt},          // a stop keeps the typed text
      {"  stop", u"", std::nullopt},           // empty reads as 0 and stays empty
      {"  load Z", u"00", Word(1)},            // advanced: the new value
      {"  load Z", u"10000000000000000", {}},  // not a program counter
      {"J jump J", u"0", Word(0)},             // a jump to itself is written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Assemble(SourceFromLines({c.program, "Z 0"}));
    shown.ProgramCounter = c.typed;
    const SessionView view = session.Step(shown);
    EXPECT_EQ(view.ProgramCounter, c.shownAfterStep);
  }
}

TEST_F(SessionTest, WholeSlowRunIsOneStepBackEntry) {
  Assemble(kSampleProgram);
  const CommandTexts before = shown;
  EXPECT_TRUE(Show(session.SlowRun(shown)).SlowRunning);
  int ticks = 0;
  while (session.SlowRunning()) {
    Show(session.SlowRunTick(shown));
    ASSERT_LT(++ticks, 100);
  }
  EXPECT_EQ(ticks, 8);  // seven instructions and the stop
  EXPECT_EQ(session.Machine().Memory()[10], 8);
  EXPECT_EQ(session.History().Size(), 1u);
  Show(session.StepBack(shown));
  EXPECT_EQ(shown, before);
  EXPECT_EQ(session.Machine().Memory()[10], 3);
}

// The words the last command stored stay marked until the next command;
// a slow run's are those of all its ticks.
TEST_F(SessionTest, StoredWordsAreTheLastCommandsOnly) {
  const auto stored = [&] {
    std::vector<Cell> words;
    for (Cell address = 0; address < 16; ++address) {
      if (session.Stored().Contains(address)) words.push_back(address);
    }
    return words;
  };
  const std::vector<Cell> none;
  const std::vector<Cell> c{10};
  Assemble(kSampleProgram);
  EXPECT_EQ(stored(), none);
  Show(session.Start(shown));
  EXPECT_EQ(stored(), c);
  Show(session.StepBack(shown));
  EXPECT_EQ(stored(), none);

  Show(session.SlowRun(shown));
  while (session.SlowRunning()) Show(session.SlowRunTick(shown));
  EXPECT_EQ(stored(), c);
  shown.Patch = u"0003:0000000000000001";
  Show(session.Patch(shown));
  EXPECT_EQ(stored(), std::vector<Cell>{3});
  Show(session.Step(shown));  // the load at 0000 stores nothing
  EXPECT_EQ(stored(), none);
  Show(session.Patch(shown));
  Assemble(kSampleProgram);
  EXPECT_EQ(stored(), none);
}

// A word's line is known only while the pane holds the text assembled.
TEST_F(SessionTest, LineOfAWordFollowsTheAssembledText) {
  Assemble(kSampleProgram);
  EXPECT_EQ(session.LineOf(10, source), 10u);
  EXPECT_EQ(session.LineOf(12, source), std::nullopt);  // past the program
  EXPECT_EQ(session.LineOf(std::nullopt, source), std::nullopt);
  EXPECT_EQ(session.LineOf(10, source + u"   stop\r\n"), std::nullopt);
  EXPECT_FALSE(session.Labels().empty());
  Assemble(SourceFromLines({"  load A", "  bogus 1", "A 1"}));
  EXPECT_EQ(session.LineOf(0, source), std::nullopt);
}

TEST_F(SessionTest, StoppingOrAnyCommandEndsTheSlowRunAsOneEntry) {
  struct Case {
    const char* name;
    std::function<SessionView(Session&, const CommandTexts&)> command;
    std::size_t entries;  // after the command
  };
  const Case cases[] = {
      {"slow run again", [](Session& s, const CommandTexts& t) { return s.SlowRun(t); }, 1},
      {"stop", [](Session& s, const CommandTexts& t) { return s.StopSlowRun(t); }, 1},
      {"step", [](Session& s, const CommandTexts& t) { return s.Step(t); }, 2},
      {"step back", [](Session& s, const CommandTexts& t) { return s.StepBack(t); }, 0},
      {"new", [](Session& s, const CommandTexts& t) { return s.New(t); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assemble(kSampleProgram);
    Show(session.SlowRun(shown));
    Show(session.SlowRunTick(shown));
    Show(session.SlowRunTick(shown));
    const SessionView view = Show(c.command(session, shown));
    EXPECT_FALSE(view.SlowRunning);
    EXPECT_EQ(session.History().Size(), c.entries);
  }
}

TEST_F(SessionTest, CommandsRedrawOnlyTheRowsOnView) {
  Assemble(SourceFromLines({"  load V", "  store W", "  stop", "V 7", "W 0"}));
  EXPECT_TRUE(session.Scroll(-5).FillMemory);
  EXPECT_EQ(session.ViewPosition(), 0);
  EXPECT_EQ(Show(session.Start(shown)).Rows, std::vector<Cell>{4});

  Show(session.StepBack(shown));
  session.Scroll(3);
  EXPECT_EQ(session.ViewPosition(), 3);
  EXPECT_EQ(Show(session.Start(shown)).Rows, std::vector<Cell>{4});
  Show(session.StepBack(shown));
  session.Scroll(5);
  EXPECT_TRUE(Show(session.Start(shown)).Rows.empty());  // 4 lies above the view
  session.Scroll(99999);
  EXPECT_EQ(session.ViewPosition(), kLastViewPosition);
  const WideText rows = session.MemoryViewText();
  EXPECT_EQ(rows.substr(0, 5), u"8176:");
  EXPECT_EQ(rows.substr(rows.rfind(u'\n') + 1, 5), u"8191:");
}

// The marks on the view's rows with the view at 16, so that rows 16..31
// show: the next word and its operand on the first row, on row 15 and just
// past the view, and the words a step stored there.
TEST_F(SessionTest, MarksShownKeepToTheRowsOnView) {
  std::vector<std::string> lines(16, "  stop");
  lines.insert(lines.end(), {"A16 load A31", "  store A31", "  store A32", "  store A16"});
  lines.resize(31, "  stop");
  lines.insert(lines.end(), {"A31 add A32", "A32 load A16"});
  Assemble(SourceFromLines(lines));
  ASSERT_EQ(shown.Status, u"");
  session.Scroll(16);
  struct Row {
    const char* name;
    Cell programCounter;
    bool step;  // the step's stores are marked; the marks are then of the next word
    std::optional<int> nextRow;
    std::optional<int> operandRow;
    std::vector<int> storedRows;
  };
  const Row rows[] = {
      {"next on the first row, operand on row 15", 16, false, 0, 15, {}},
      {"next on row 15, operand just past the view", 31, false, 15, std::nullopt, {}},
      {"next just past the view, operand on the first row", 32, false, std::nullopt, 0, {}},
      {"next just above the view", 15, false, std::nullopt, std::nullopt, {}},
      {"stored on row 15", 17, true, 2, std::nullopt, {15}},
      {"stored just past the view", 18, true, 3, 0, {}},
      {"stored on the first row", 19, true, 4, std::nullopt, {0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    shown.ProgramCounter = Word(row.programCounter);
    if (row.step) Show(session.Step(shown));
    const ShownMarks marks = session.MarksShown(shown.ProgramCounter, source);
    EXPECT_EQ(marks.NextRow, row.nextRow);
    EXPECT_EQ(marks.OperandRow, row.operandRow);
    EXPECT_EQ(marks.StoredRows, row.storedRows);
  }
}

TEST_F(SessionTest, RunToALinePastMemoryDoesNothing) {
  Assemble(kSampleProgram);
  EXPECT_TRUE(CanRunToLine(kMemorySize - 1));
  EXPECT_FALSE(CanRunToLine(kMemorySize));
  const SessionView view = session.RunToLine(shown, kMemorySize);
  EXPECT_FALSE(view.Status);
  EXPECT_FALSE(view.CanStepBack);
  EXPECT_EQ(session.Machine().ProgramCounter(), 0);
}

// A run to a line that ends at a stop takes its own earlier break message
// off the status line, whether it runs at once or in slices; another
// message stays.
TEST_F(SessionTest, RunToALineClearsOnlyItsOwnStaleMessage) {
  struct Case {
    const char* name;
    std::function<SessionView(Session&, const CommandTexts&)> run;
  };
  const Case cases[] = {
      {"at once", [](Session& s, const CommandTexts& t) { return s.RunToLine(t, 3); }},
      {"in slices",
       [](Session& s, const CommandTexts& t) {
         s.BeginRun(t, 3);
         while (!s.ContinueRun(1)) {
         }
         return s.EndRun(t);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assemble(kSampleProgram);
    // 0 to 2, the jump to M, and M's three lines back to N at 3.
    Show(c.run(session, shown));
    EXPECT_EQ(shown.Status, u"カーソル行で停止しました : 3");
    // From 3 the store and the stop: the message no longer says where it is.
    Show(c.run(session, shown));
    EXPECT_EQ(shown.Status, u"");
    shown.Status = u"ほかのメッセージ";
    shown.ProgramCounter = Word(3);
    Show(c.run(session, shown));
    EXPECT_EQ(shown.Status, u"ほかのメッセージ");
  }
}
// The encoding a file was read in decides how it is saved; 新規 forgets it.
TEST_F(SessionTest, NewReadsAsCodePage932Again) {
  const std::string utf8 = "  load A\r\nA \xE5\x80\xA4\r\n";  // 値 in UTF-8 without a mark
  Show(session.Open(shown, utf8, u"a.pel"));
  EXPECT_EQ(session.ReadAs(), SourceEncoding::Utf8WithoutMark);
  EXPECT_EQ(shown.Status, kOpenedAsUtf8Note);
  EXPECT_EQ(session.SaveBytes(source).substr(0, 3), "\xEF\xBB\xBF");

  const SessionView view = Show(session.New(shown));
  EXPECT_EQ(view.Source, u"");
  EXPECT_EQ(shown.Status, u"");  // the open's note went with its file
  EXPECT_EQ(session.ReadAs(), SourceEncoding::CodePage932);
  EXPECT_EQ(session.FileName(), u"");
  EXPECT_EQ(session.SaveName(), u"a.pel");  // still offered by the save dialog
  EXPECT_FALSE(session.NeedsSaveQuestion(u""));
  EXPECT_EQ(session.SaveBytes(u"A \u5024\r\n"), "A \x92\x6c\r\n");
}

TEST_F(SessionTest, OpenAndSaveResetTheBaselineAndTheName) {
  const WideText opened = u"  stop\r\n";
  Show(session.Open(shown, "  stop\n", u"first.pel"));
  EXPECT_EQ(source, opened);
  EXPECT_EQ(session.FileName(), u"first.pel");
  EXPECT_FALSE(session.NeedsSaveQuestion(opened));
  EXPECT_TRUE(session.NeedsSaveQuestion(kSampleProgram));

  const WideText edited = opened + u"  1\r\n";
  EXPECT_TRUE(session.NeedsSaveQuestion(edited));
  EXPECT_EQ(session.SaveBytes(edited), "  stop\r\n  1\r\n");
  Show(session.Saved(shown, u"second.pel"));
  EXPECT_FALSE(session.NeedsSaveQuestion(edited));
  EXPECT_EQ(session.FileName(), u"second.pel");
  EXPECT_EQ(session.SaveName(), u"second.pel");
}

TEST_F(SessionTest, FailedSaveKeepsTheBaselineAndTheName) {
  Show(session.Open(shown, "  stop\r\n", u"kept.pel"));
  const WideText edited = u"  stop\r\n  2\r\n";
  session.SaveBytes(edited);  // the write fails: Saved is never called
  EXPECT_TRUE(session.NeedsSaveQuestion(edited));
  EXPECT_FALSE(session.NeedsSaveQuestion(u"  stop\r\n"));
  EXPECT_EQ(session.FileName(), u"kept.pel");
}

// The baseline is the text that was written, even when the pane changed
// while the front end wrote it.
TEST_F(SessionTest, SavedTakesTheTextThatWasWritten) {
  session.SaveBytes(u"  stop\r\n");
  Show(session.Saved(shown, u"x.pel"));
  EXPECT_FALSE(session.NeedsSaveQuestion(u"  stop\r\n"));
  EXPECT_TRUE(session.NeedsSaveQuestion(u"  stop\r\n  3\r\n"));
}

TEST_F(SessionTest, FileNoteGoesOnlyWhileTheStatusLineStillShowsIt) {
  struct Case {
    const char* name;
    std::optional<WideText> typedStatus;  // what replaced the note meanwhile
    WideText statusAfterNew;
  };
  const Case cases[] = {
      {"note still shown", std::nullopt, u""},
      {"another message", WideText(kInvalidMemoryPatchMessage),
       WideText(kInvalidMemoryPatchMessage)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(session.Open(shown, "A \xE5\x80\xA4\r\n", u"u.pel"));
    ASSERT_EQ(shown.Status, kOpenedAsUtf8Note);
    if (c.typedStatus) shown.Status = *c.typedStatus;
    Show(session.New(shown));
    EXPECT_EQ(shown.Status, c.statusAfterNew);
  }
}

// What a save could not keep of the old file follows the file's own note.
TEST_F(SessionTest, SavedTellsWhatTheWriteCouldNotKeep) {
  const WideText kept = u"元のファイルの所有者を保てませんでした";
  session.SaveBytes(u"A 1\r\n");
  EXPECT_EQ(Show(session.Saved(shown, u"a.pel", kept)).Status, kept);
  session.SaveBytes(u"A 合\U0001F600\r\n");
  EXPECT_EQ(Show(session.Saved(shown, u"a.pel", kept)).Status,
            WideText(kSavedAsUtf8Note) + WideText(kNoteSeparator) + kept);
  // A later command takes the whole note away.
  EXPECT_EQ(Show(session.New(shown)).Status, u"");
}

TEST_F(SessionTest, RestoredTextCountsAsChanged) {
  const SessionView view = session.Restore(u"  stop\r\n", SourceEncoding::Utf8WithMark, u"r.pel");
  EXPECT_EQ(view.Source, u"  stop\r\n");
  EXPECT_TRUE(session.NeedsSaveQuestion(u"  stop\r\n"));
  EXPECT_EQ(session.ReadAs(), SourceEncoding::Utf8WithMark);
  EXPECT_EQ(session.FileName(), u"r.pel");
}

TEST_F(SessionTest, LoadCaseSetsItsWordsAsOneCommand) {
  const WideText program = SourceFromLines({"  load N", "  stop", "N 0"});
  source = program;
  AssignmentCase entry;
  entry.Name = "三";
  entry.Start = ReadWordTarget("0");
  entry.Set.push_back({ReadWordTarget("N"), 3});
  const SessionView view = Show(session.LoadCase(shown, source, entry));
  EXPECT_EQ(view.Status, u"ケース「三」を読み込みました");
  EXPECT_TRUE(view.FillMemory);
  EXPECT_EQ(session.Machine().Memory()[2], 3);
  ASSERT_TRUE(view.CanStepBack);
  Show(session.StepBack(shown));
  EXPECT_EQ(session.Machine().Memory()[2], 0);
  EXPECT_EQ(shown.Status, u"");  // as the assembly left it

  entry.Set[0].Target = ReadWordTarget("M");
  const MachineState before = session.Machine();
  const SessionView missing = Show(session.LoadCase(shown, source, entry));
  EXPECT_EQ(missing.Status->substr(0, 16), u"ケース「三」を読み込めません: ");
  EXPECT_EQ(session.Machine().Cells, before.Cells);
}

// The source pane follows the next instruction's line once each time it
// moves; a redraw with the same line leaves the pane where the user put it.
TEST_F(SessionTest, MarksGiveTheLineToFollowOnceItMoves) {
  Assemble(kSampleProgram);
  EXPECT_EQ(session.FollowMarks(shown.ProgramCounter, source).LineToFollow, 0u);
  EXPECT_EQ(session.FollowMarks(shown.ProgramCounter, source).LineToFollow, std::nullopt);
  Show(session.Step(shown));
  const ShownMarks marks = session.FollowMarks(shown.ProgramCounter, source);
  EXPECT_EQ(marks.NextLine, 1u);
  EXPECT_EQ(marks.LineToFollow, 1u);
  EXPECT_EQ(session.MarksShown(shown.ProgramCounter, source).LineToFollow, std::nullopt);
}

// A row's tooltip reads the word on that row of the view, by its line's
// kind; a row off the view has none.
TEST_F(SessionTest, RowTipsReadTheWordsOnView) {
  Assemble(kSampleProgram);
  struct Case {
    int position;
    int row;
    std::u16string_view tip;
  };
  const Case cases[] = {
      {0, 2, u"アドレス 0002: jump minus 5 (M)（命令コード 111、番地 0000000000101）"},
      {0, 8, u"アドレス 0008: -8（10進数）"},
      {7, 1, u"アドレス 0008: -8（10進数）"},
      {0, 12,
       u"アドレス 0012: 0（10進数）。命令として読むと命令ではありません（命令コード 000、番地 "
       u"0000000000000）"},
      {0, -1, u""},
      {0, kViewRows, u""},
      {kLastViewPosition, kViewRows - 1,
       u"アドレス 8191: 0（10進数）。命令として読むと命令ではありません（命令コード 000、番地 "
       u"0000000000000）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    session.Scroll(c.position);
    EXPECT_EQ(session.MemoryRowTip(c.row), c.tip);
  }
  session.Scroll(0);
  EXPECT_EQ(session.MemoryDescription(shown.ProgramCounter, 9),
            u"次の命令: アドレス 0000、命令が読み書きする語: アドレス 0008、カーソルの行 "
            u"アドレス 0009: 5（10進数）");
}

// 段階 moves one phase without a command; past the last phase it is the
// step, one step-back entry, exactly as ステップ.
TEST_F(SessionTest, PhasesEndInTheStepCommand) {
  Assemble(kSampleProgram);
  session.DescribeCycle(shown.ProgramCounter);
  ASSERT_EQ(session.Cycle().Phases().Phases.size(), 4u);
  EXPECT_EQ(session.CyclePictureNow().Heading, u"1/4 取り出し (フェッチ)");
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(session.AdvancePhase(shown));
  EXPECT_EQ(session.CyclePictureNow().Heading, u"4/4 プログラムカウンタの更新");
  EXPECT_FALSE(session.CanStepBack());
  const std::optional<SessionView> stepped = session.AdvancePhase(shown);
  ASSERT_TRUE(stepped);
  Show(*stepped);
  EXPECT_EQ(shown.ProgramCounter, Word(1));
  EXPECT_EQ(shown.Accumulator, Word(-8));
  EXPECT_EQ(session.History().Size(), 1u);
  session.DescribeCycle(shown.ProgramCounter);
  EXPECT_EQ(session.Cycle().Phases().FetchAddress, Cell{1});
  EXPECT_EQ(session.PlayPhases(250), 62);
}

// A row of the 課題 view is loaded only when the view allows it.
TEST_F(SessionTest, AssignmentRowsLoadOnlyFailedCasesOfAProgramThatAssembled) {
  EXPECT_EQ(session.CurrentAssignment(), nullptr);
  session.OpenAssignment(
      ParseAssignment("[[case]]\nname = \"三\"\nset = { N = 3 }\nexpect = { N = 4 }\n", "a.toml"));
  source = SourceFromLines({"  load N", "  stop", "N 0"});
  EXPECT_FALSE(session.LoadAssignmentRow(shown, source, 0).Status);  // not checked yet
  session.CheckAssignment(source);
  ASSERT_TRUE(session.CurrentAssignment()->CanLoad(0));
  EXPECT_EQ(Show(session.LoadAssignmentRow(shown, source, 0)).Status,
            u"ケース「三」を読み込みました");
  EXPECT_EQ(session.Machine().Memory()[2], 3);
  EXPECT_FALSE(session.LoadAssignmentRow(shown, source, 1).Status);
}

TEST(FailureMessages, NameTheFileAndTheReason) {
  EXPECT_EQ(OpenFailureMessage("a.pel", "理由"), "ファイル「a.pel」を開けません: 理由");
  EXPECT_EQ(SaveFailureMessage("b.pel", "理由"), "ファイル「b.pel」を保存できません: 理由");
}

}  // namespace
}  // namespace pelmora
