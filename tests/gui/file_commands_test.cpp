// The file commands through the window: the dialogs are answered through
// their test seam and the error display is captured instead of shown.
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include "core/assembler/sample_program.h"
#include "core/files/file_bytes.h"
#include "file_window_fixture.h"
#include "gui/error_display.h"
#include "gui/file_dialog.h"
#include "gui/pane_text.h"
#include "gui/save_question.h"
#include "gui/two_answer_question.h"
#include "main_window_driver.h"

using namespace pelmora::gui_test;
using namespace Qt::StringLiterals;

namespace {

// The start-up sample as the pane holds it, lines separated by LF.
QString SampleText() {
  // The sample is stored with CR LF, but the pane holds LF. Tests compare the pane against this
  // text and turn LF back into CR LF to predict the saved bytes.
  return QString::fromStdU16String(std::u16string(pelmora::kSampleProgram))
      .replace(u"\r\n"_s, u"\n"_s);
}

}  // namespace

// The fixture supplies the window in form, the temporary folder dir, the error list errors, and
// Path, Open, Save, WriteBytes and ReadBytes.
class FileCommandsTest : public QObject, public FileWindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void openReplacesThePaneAndFocusesIt_data();
  void openReplacesThePaneAndFocusesIt();
  void openTouchesNothingButThePane();
  void openLeavesNothingToUndoAndTheCursorAtTheStart();
  void saveWritesThePaneWithCrLf_data();
  void saveWritesThePaneWithCrLf();
  void savingRightAfterStartUpWritesTheSample();
  void newThenSaveWritesNothing();
  void openedFileIsSavedInCodePage932WithCrLf();
  void cancelChangesNothing();
  void failedOpenShowsTheErrorAndKeepsThePane_data();
  void failedOpenShowsTheErrorAndKeepsThePane();
  void failedSaveShowsTheErrorAndWritesNothing_data();
  void failedSaveShowsTheErrorAndWritesNothing();
  void dialogsRememberTheLastNameChosen();
  void unmarkedUtf8IsSavedWithItsMarkAndSaysSo();
  void paragraphSeparatorKeepsTheFileLines();
  void changedPaneIsAskedAbout_data();
  void changedPaneIsAskedAbout();
  void unchangedPaneAsksNothing_data();
  void unchangedPaneAsksNothing();
  void overwriteIsAskedForAnotherFile_data();
  void overwriteIsAskedForAnotherFile();
  void saveThroughALinkAsksOnceNamingItsTarget_data();
  void saveThroughALinkAsksOnceNamingItsTarget();
  void notesBelongToTheCommandThatMadeThem_data();
  void notesBelongToTheCommandThatMadeThem();
  void unlikelyProgramIsAskedAbout_data();
  void unlikelyProgramIsAskedAbout();

 private:
};

// The window is activated and the test waits for it. This lets QApplication::focusWidget report
// this window's focus for the focus checks.
void FileCommandsTest::init() {
  QVERIFY(SetUpWindow());
  form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void FileCommandsTest::cleanup() { TearDownWindow(); }

// Each row pairs a file's bytes with the pane text they must give. CR LF, a lone LF and a lone CR
// each end one line; LF then CR counts as two breaks; a missing final break adds none. The marked
// rows choose their encoding by the mark, and the last row ends on a lone byte that the expected
// pane does not contain.
void FileCommandsTest::openReplacesThePaneAndFocusesIt_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("pane");
  QTest::newRow("CR LF") << "a\r\nb\r\n"_ba << u"a\nb\n"_s;
  QTest::newRow("LF only") << "a\nb\n"_ba << u"a\nb\n"_s;
  QTest::newRow("CR only") << "a\rb\r"_ba << u"a\nb\n"_s;
  QTest::newRow("LF CR is two breaks") << "a\n\rb"_ba << u"a\n\nb"_s;
  QTest::newRow("no final break") << "a\r\nb"_ba << u"a\nb"_s;
  QTest::newRow("empty file") << QByteArray() << QString();
  QTest::newRow("code page 932") << "\x8d\x87\x8c\x76 -8\r\n"_ba << u"合計 -8\n"_s;
  QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF\xE5\x90\x88\xE8\xA8\x88\n"_ba << u"合計\n"_s;
  QTest::newRow("UTF-8 without mark") << "\xE5\x80\xA4 5\n"_ba << u"値 5\n"_s;
  QTest::newRow("UTF-16LE with mark") << QByteArray(
                                             "\xFF\xFE"
                                             "A\0\x08\x54\n\0",
                                             8)
                                      << u"A合\n"_s;
  QTest::newRow("UTF-16BE with mark, odd byte")
      << QByteArray("\xFE\xFF\0A\x54\x08\0\rZ", 9) << u"A合\n"_s;
}

void FileCommandsTest::openReplacesThePaneAndFocusesIt() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, pane);
  QVERIFY(WriteBytes(Path(u"in.txt"_s), bytes));
  // Focus is put on Edit2 first, so the focus check proves that the open moved focus to the pane.
  form->Edit2->setFocus();
  Open(Path(u"in.txt"_s));
  QCOMPARE(form->Memo2->toPlainText(), pane);
  QCOMPARE(QApplication::focusWidget(), form->Memo2);
  QVERIFY(errors.isEmpty());
}

void FileCommandsTest::openTouchesNothingButThePane() {
  // Memory, accumulator, status text and the memory view are all set or recorded before the open,
  // to show that the open leaves them as they were.
  form->Machine().Memory()[3] = 7;
  form->Machine().Accumulator() = 5;
  form->SetStatusText(u"前の表示"_s);
  const QString memoryView = form->Memo1->toPlainText();
  QVERIFY(WriteBytes(Path(u"in.txt"_s), "    load A\r\n    stop\r\n"));
  Open(Path(u"in.txt"_s));
  QCOMPARE(form->Memo2->toPlainText(), u"    load A\n    stop\n"_s);
  QCOMPARE(form->Machine().Memory()[3], pelmora::Cell{7});
  QCOMPARE(form->Machine().Accumulator(), pelmora::Cell{5});
  QCOMPARE(form->StatusText(), u"前の表示"_s);
  QCOMPARE(form->Memo1->toPlainText(), memoryView);
}

// An open is not an edit: nothing to undo back to the discarded text, the
// pane not modified, the cursor at its start; edits after it undo to the
// opened text.
void FileCommandsTest::openLeavesNothingToUndoAndTheCursorAtTheStart() {
  // Moves the cursor to the end and types there, so the document gains an undo step and counts as
  // changed. Because of that, the open asks the save question, which the Discard answer queued
  // below settles.
  QTextCursor end = form->Memo2->textCursor();
  end.movePosition(QTextCursor::End);
  form->Memo2->setTextCursor(end);
  form->Memo2->textCursor().insertText(u"X 1\n"_s);
  QVERIFY(form->Memo2->document()->isUndoAvailable());
  QVERIFY(WriteBytes(Path(u"in.txt"_s), "    load A\r\n    stop\r\n"));
  form->SaveQuestion1->AnswerNextWith(pelmora::gui::SaveQuestion::Answer::Discard);
  Open(Path(u"in.txt"_s));
  QTextDocument* document = form->Memo2->document();
  QCOMPARE(document->toPlainText(), u"    load A\n    stop\n"_s);
  // The open replaced the whole history: there is no undo back to the typed text, no redo, and no
  // modified flag.
  QVERIFY(!document->isUndoAvailable());
  QVERIFY(!document->isRedoAvailable());
  QVERIFY(!document->isModified());
  QCOMPARE(form->Memo2->textCursor().position(), 0);
  // Text typed at position 0 undoes in one step back to exactly the opened text, after which
  // nothing is left to undo.
  form->Memo2->textCursor().insertText(u"N 2\n"_s);
  QCOMPARE(document->toPlainText(), u"N 2\n    load A\n    stop\n"_s);
  document->undo();
  QCOMPARE(document->toPlainText(), u"    load A\n    stop\n"_s);
  QVERIFY(!document->isUndoAvailable());
}

// Each LF in the pane is written as CR LF, and a pane with no final break gets none. The last row
// holds a character that code page 932 cannot represent, so it expects UTF-8 with the mark.
void FileCommandsTest::saveWritesThePaneWithCrLf_data() {
  QTest::addColumn<QString>("pane");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("no final break") << u"a\nb"_s << "a\r\nb"_ba;
  QTest::newRow("empty lines") << u"\n\n"_s << "\r\n\r\n"_ba;
  QTest::newRow("code page 932") << u"合計 -8\n"_s << "\x8d\x87\x8c\x76 -8\r\n"_ba;
  QTest::newRow("emoji as UTF-8 with mark") << u"A \U0001F600\n"_s
                                            << "\xEF\xBB\xBF"
                                               "A \xF0\x9F\x98\x80\r\n"_ba;
}

void FileCommandsTest::saveWritesThePaneWithCrLf() {
  QFETCH(QString, pane);
  QFETCH(QByteArray, bytes);
  // Saving onto an existing, longer file replaces all of it.
  QVERIFY(WriteBytes(Path(u"out.txt"_s), QByteArray(500, 'x')));
  form->Memo2->setPlainText(pane);
  form->Edit2->setFocus();
  // Out.txt exists, so the overwrite question is answered yes in advance.
  form->OverwriteQuestion1->AnswerNextWith(true);
  Save(Path(u"out.txt"_s));
  QCOMPARE(ReadBytes(Path(u"out.txt"_s)), bytes);
  // The save leaves focus where it was, unlike the open, which moves it to the pane.
  QCOMPARE(QApplication::focusWidget(), form->Edit2);
  QVERIFY(errors.isEmpty());

  // And the pane reads back exactly what it held.
  form->N4Click();
  Open(Path(u"out.txt"_s));
  QCOMPARE(form->Memo2->toPlainText(), pane);
}

void FileCommandsTest::savingRightAfterStartUpWritesTheSample() {
  Save(Path(u"sample.txt"_s));
  const QByteArray bytes = ReadBytes(Path(u"sample.txt"_s));
  // The size fixes the byte count of the written sample, and the toLatin1 comparison requires one
  // byte per character of the sample with CR LF line ends.
  QCOMPARE(bytes.size(), 134);
  QCOMPARE(bytes, SampleText().replace(u'\n', u"\r\n"_s).toLatin1());
}

void FileCommandsTest::newThenSaveWritesNothing() {
  form->SetStatusText(u"前の表示"_s);
  // New empties the pane but does not touch the status line.
  form->N4Click();
  QCOMPARE(form->Memo2->toPlainText(), QString());
  QCOMPARE(form->StatusText(), u"前の表示"_s);
  Save(Path(u"empty.txt"_s));
  QCOMPARE(ReadBytes(Path(u"empty.txt"_s)), QByteArray(""));
  // An empty pane still creates an empty file. The existence check keeps that result from resting
  // on the byte comparison alone.
  QVERIFY(QFile::exists(Path(u"empty.txt"_s)));
}

void FileCommandsTest::openedFileIsSavedInCodePage932WithCrLf() {
  QVERIFY(WriteBytes(Path(u"utf8.txt"_s), "\xEF\xBB\xBF\xE5\x90\x88\xE8\xA8\x88\nB   5"));
  Open(Path(u"utf8.txt"_s));
  Save(Path(u"saved.txt"_s));
  // A file opened as marked UTF-8 whose text fits code page 932 is saved in code page 932: the
  // mark is dropped and the bare LF becomes CR LF.
  QCOMPARE(ReadBytes(Path(u"saved.txt"_s)), "\x8d\x87\x8c\x76\r\nB   5"_ba);
}

void FileCommandsTest::cancelChangesNothing() {
  Open(Path(u"remembered.txt"_s));  // missing: only sets the remembered name
  // The failed open reported an error. It is cleared so that the final check covers only the two
  // cancelled dialogs.
  errors.clear();
  form->Edit2->setFocus();
  const QString pane = form->Memo2->toPlainText();

  // A nullopt answer cancels the dialog.
  form->OpenDialog1->AnswerNextWith(std::nullopt);
  form->Open1Click();
  form->SaveDialog1->AnswerNextWith(std::nullopt);
  form->Save1Click();

  QCOMPARE(form->Memo2->toPlainText(), pane);
  QCOMPARE(QApplication::focusWidget(), form->Edit2);
  // The open dialog keeps the name from the failed open, and the save dialog, never used, holds
  // none. The empty folder shows that nothing was created.
  QCOMPARE(form->OpenDialog1->FileName(), Path(u"remembered.txt"_s));
  QCOMPARE(form->SaveDialog1->FileName(), QString());
  QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  QVERIFY(errors.isEmpty());
}

// Each row names something that cannot be opened and gives the reason the error message must end
// with.
void FileCommandsTest::failedOpenShowsTheErrorAndKeepsThePane_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing file") << u"ない.txt"_s << u"ファイルまたはフォルダーが見つかりません"_s;
  QTest::newRow("missing folder") << u"ない/a.txt"_s
                                  << u"ファイルまたはフォルダーが見つかりません"_s;
  QTest::newRow("a folder") << u"folder"_s << u"フォルダーです"_s;
  QTest::newRow("over the size limit") << u"large.pel"_s << u"ファイルが大きすぎます"_s;
  QTest::newRow("a pipe") << u"pipe.pel"_s << u"通常のファイルではありません"_s;
}

void FileCommandsTest::failedOpenShowsTheErrorAndKeepsThePane() {
  QFETCH(QString, name);
  QFETCH(QString, reason);
  // Every row builds the same folder, oversized file and pipe, so each name in the data exists as
  // its row expects.
  QVERIFY(QDir(dir->path()).mkdir(u"folder"_s));
  QFile large(Path(u"large.pel"_s));
  QVERIFY(large.open(QIODevice::WriteOnly));
  // Resize without writing makes a file one byte over the limit, so the test does not have to
  // write that many bytes.
  QVERIFY(large.resize(static_cast<qint64>(pelmora::kMaxFileBytes) + 1));  // sparse
  large.close();
  // mkfifo returns 0 on success. The pipe is a file that is not a regular file.
  QCOMPARE(::mkfifo(QFile::encodeName(Path(u"pipe.pel"_s)).constData(), 0600), 0);
  form->Edit2->setFocus();
  const QString pane = form->Memo2->toPlainText();
  Open(Path(name));
  // Exactly one error is shown, naming the path with native separators. The pane and the focus
  // stay as they were.
  QCOMPARE(errors, QStringList{u"ファイル「"_s + QDir::toNativeSeparators(Path(name)) +
                               u"」を開けません: "_s + reason});
  QCOMPARE(form->Memo2->toPlainText(), pane);
  QCOMPARE(QApplication::focusWidget(), form->Edit2);
}

void FileCommandsTest::failedSaveShowsTheErrorAndWritesNothing_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing folder") << u"ない/a.txt"_s
                                  << u"ファイルまたはフォルダーが見つかりません"_s;
  QTest::newRow("a folder") << u"folder"_s << u"フォルダーです"_s;
  QTest::newRow("below a file") << u"file.txt/a.txt"_s << u"途中の名前がフォルダーではありません"_s;
  QTest::newRow("a pipe") << u"pipe.pel"_s << u"通常のファイルではありません"_s;
}

void FileCommandsTest::failedSaveShowsTheErrorAndWritesNothing() {
  QFETCH(QString, name);
  QFETCH(QString, reason);
  QVERIFY(QDir(dir->path()).mkdir(u"folder"_s));
  QVERIFY(WriteBytes(Path(u"file.txt"_s), "old"));
  QCOMPARE(::mkfifo(QFile::encodeName(Path(u"pipe.pel"_s)).constData(), 0600), 0);
  // No question: the save fails on what stands there.
  form->OverwriteQuestion1->AnswerNextWith(true);
  Save(Path(name));
  QVERIFY(form->OverwriteQuestion1->AnswerPending());
  QCOMPARE(errors, QStringList{u"ファイル「"_s + QDir::toNativeSeparators(Path(name)) +
                               u"」を保存できません: "_s + reason});
  QCOMPARE(ReadBytes(Path(u"file.txt"_s)), "old"_ba);
  // Hidden and system entries are listed too, so a temporary file left by the failed save would
  // show up here.
  QCOMPARE(QDir(dir->path())
               .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
           (QStringList{u"file.txt"_s, u"folder"_s, u"pipe.pel"_s}));
  QCOMPARE(QDir(Path(u"folder"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
           QStringList());
}

// Each dialog remembers the last name chosen in it, independently of the other.
void FileCommandsTest::dialogsRememberTheLastNameChosen() {
  Save(Path(u"first.txt"_s));
  Save(Path(u"second.txt"_s));
  Open(Path(u"first.txt"_s));
  QCOMPARE(form->SaveDialog1->FileName(), Path(u"second.txt"_s));
  QCOMPARE(form->OpenDialog1->FileName(), Path(u"first.txt"_s));
  // New forgets nothing that the dialogs hold.
  form->N4Click();
  QCOMPARE(form->OpenDialog1->FileName(), Path(u"first.txt"_s));
}

void FileCommandsTest::unmarkedUtf8IsSavedWithItsMarkAndSaysSo() {
  // カウンタ and 答え in UTF-8 are valid code page 932 bytes too.
  QVERIFY(WriteBytes(Path(u"utf8.txt"_s),
                     "\xE3\x82\xAB\xE3\x82\xA6\xE3\x83\xB3\xE3\x82\xBF"
                     " \xE7\xAD\x94\xE3\x81\x88\n"));
  Open(Path(u"utf8.txt"_s));
  QCOMPARE(form->Memo2->toPlainText(), u"カウンタ 答え\n"_s);
  // The status line tells the user that the file was read as unmarked UTF-8 and will be saved with
  // the mark.
  QCOMPARE(form->StatusText(), u"UTF-8 として開きました。保存は BOM 付き UTF-8 で行います"_s);
  // Saving over the same file adds the mark and turns LF into CR LF.
  Save(Path(u"utf8.txt"_s));
  QCOMPARE(ReadBytes(Path(u"utf8.txt"_s)),
           "\xEF\xBB\xBF\xE3\x82\xAB\xE3\x82\xA6\xE3\x83\xB3\xE3\x82\xBF"
           " \xE7\xAD\x94\xE3\x81\x88\r\n"_ba);

  // A text typed after New is saved in code page 932 again.
  form->N4Click();
  // After New, the encoding of the earlier file no longer applies, and typed text that fits code
  // page 932 is saved in it.
  TypeLines(form->Memo2, {u"答え"_s});
  Save(Path(u"typed.txt"_s));
  QCOMPARE(ReadBytes(Path(u"typed.txt"_s)), "\x93\x9A\x82\xA6\r\n"_ba);
  QVERIFY(errors.isEmpty());
}

// A pane would break the line at U+2029; the reader replaces it, so the
// window keeps the lines that the file and pelmora-run have.
void FileCommandsTest::paragraphSeparatorKeepsTheFileLines() {
  const QByteArray bytes = "\xEF\xBB\xBFX 5\xE2\x80\xA9  load X\r\n  stop\r\n"_ba;
  QVERIFY(WriteBytes(Path(u"in.txt"_s), bytes));
  Open(Path(u"in.txt"_s));
  // PaneText gives the character that replaced the separator, and the status line says so.
  QCOMPARE(pelmora::gui::PaneText(*form->Memo2), u"X 5\uFFFD  load X\n  stop\n"_s);
  QCOMPARE(form->Memo2->document()->blockCount(), 3);  // two lines and the empty row after them
  QCOMPARE(form->StatusText(), u"段落区切り文字を U+FFFD に置き換えました"_s);
  // Assembling the opened text reports the same result as the command-line run does for the file.
  Click(form->Button4);
  QCOMPARE(form->StatusText(), u"Xはありません : 0"_s);  // as pelmora-run reports for the file

  Save(Path(u"saved.txt"_s));
  // The replacement character stays in the saved file, written as UTF-8 after the mark.
  QCOMPARE(ReadBytes(Path(u"saved.txt"_s)), "\xEF\xBB\xBFX 5\xEF\xBF\xBD  load X\r\n  stop\r\n"_ba);
}

namespace {

// The five ways to leave the current text: the three exits, New and Open.
enum class Command { ExitButton, ExitMenuItem, CloseBox, New, Open };
// A typed line, and an edit that keeps the pane's length: the sample's -8
// becomes -9.
enum class Edit { TypeLine, ReplaceCharacter };
// How the save question is answered: cancel, discard, save, save with the dialog cancelled, or
// save to a folder that does not exist.
enum class Reply { Cancel, Discard, Save, SaveDialogCancelled, SaveFails };

// Runs the command as the user gives it; Open is answered with in.txt.
void Give(TForm1& form, Command command, const QString& openPath) {
  // The exit button, the menu item and the window's close box are each driven as the user would
  // drive them. Open goes through the dialog with the given path.
  switch (command) {
    case Command::ExitButton:
      Click(form.Button3);
      break;
    case Command::ExitMenuItem:
      form.N2->trigger();
      break;
    case Command::CloseBox:
      form.windowHandle()->close();
      break;
    case Command::New:
      form.N4->trigger();
      break;
    case Command::Open:
      OpenThroughDialog(form, openPath);
      break;
  }
}

// True when the command did what it does with an unchanged pane.
bool CommandHappened(const TForm1& form, Command command) {
  // New counts as done when the pane is empty, Open when the pane holds in.txt's line, and every
  // exit when the window is hidden.
  switch (command) {
    case Command::New:
      return form.Memo2->toPlainText().isEmpty();
    case Command::Open:
      return form.Memo2->toPlainText() == u"opened\n"_s;
    default:
      return !form.isVisible();
  }
}

}  // namespace

// Two edits by five commands by five replies gives 50 rows. Only discard and a completed save let
// the command go ahead, and only a completed save writes out.txt.
void FileCommandsTest::changedPaneIsAskedAbout_data() {
  QTest::addColumn<Edit>("edit");
  QTest::addColumn<Command>("command");
  QTest::addColumn<Reply>("reply");
  QTest::addColumn<bool>("happens");
  QTest::addColumn<bool>("saved");
  const std::pair<const char*, Command> commands[] = {{"exit button", Command::ExitButton},
                                                      {"exit menu item", Command::ExitMenuItem},
                                                      {"close box", Command::CloseBox},
                                                      {"new", Command::New},
                                                      {"open", Command::Open}};
  const struct {
    const char* name;
    Reply reply;
    bool happens;
    bool saved;
  } replies[] = {{"cancel", Reply::Cancel, false, false},
                 {"do not save", Reply::Discard, true, false},
                 {"save", Reply::Save, true, true},
                 {"save, dialog cancelled", Reply::SaveDialogCancelled, false, false},
                 {"save fails", Reply::SaveFails, false, false}};
  const std::pair<const char*, Edit> edits[] = {{"typed line", Edit::TypeLine},
                                                {"one character replaced", Edit::ReplaceCharacter}};
  for (const auto& [editName, edit] : edits) {
    for (const auto& [commandName, command] : commands) {
      for (const auto& r : replies) {
        QTest::addRow("%s, %s, %s", editName, commandName, r.name)
            << edit << command << r.reply << r.happens << r.saved;
      }
    }
  }
}

void FileCommandsTest::changedPaneIsAskedAbout() {
  QFETCH(Edit, edit);
  QFETCH(Command, command);
  QFETCH(Reply, reply);
  QFETCH(bool, happens);
  QFETCH(bool, saved);
  QVERIFY(WriteBytes(Path(u"in.txt"_s), "opened\r\n"));
  QString edited = u"変更\n"_s;
  // The file bytes expected when the typed line is saved.
  QByteArray savedBytes = "\x95\xcf\x8d\x58\r\n"_ba;
  if (edit == Edit::TypeLine) {
    TypeLines(form->Memo2, {u"変更"_s});
  } else {
    // find returns a cursor that selects the first 8, so typing 9 replaces it.
    form->Memo2->setTextCursor(form->Memo2->document()->find(u"8"_s));
    TypeText(form->Memo2, u"9"_s);
    edited = SampleText().replace(u"-8"_s, u"-9"_s);
    QCOMPARE(form->Memo2->toPlainText(), edited);
    // The sample's characters are written one byte each, as in the start-up save.
    savedBytes = QString(edited).replace(u'\n', u"\r\n"_s).toLatin1();
  }
  using Answer = pelmora::gui::SaveQuestion::Answer;
  // Each answer is queued before the command runs. Save also needs the save dialog's answer: a
  // path, nullopt, or a path under a folder that does not exist.
  switch (reply) {
    case Reply::Cancel:
      form->SaveQuestion1->AnswerNextWith(Answer::Cancel);
      break;
    case Reply::Discard:
      form->SaveQuestion1->AnswerNextWith(Answer::Discard);
      break;
    case Reply::Save:
      form->SaveQuestion1->AnswerNextWith(Answer::Save);
      form->SaveDialog1->AnswerNextWith(Path(u"out.txt"_s));
      break;
    case Reply::SaveDialogCancelled:
      form->SaveQuestion1->AnswerNextWith(Answer::Save);
      form->SaveDialog1->AnswerNextWith(std::nullopt);
      break;
    case Reply::SaveFails:
      form->SaveQuestion1->AnswerNextWith(Answer::Save);
      form->SaveDialog1->AnswerNextWith(Path(u"ない/out.txt"_s));
      break;
  }
  Give(*form, command, Path(u"in.txt"_s));

  // The queued answer was used, so every row asked the save question.
  QVERIFY(!form->SaveQuestion1->AnswerPending());
  QCOMPARE(CommandHappened(*form, command), happens);
  // When the command did not go ahead, the edited text must still be in the pane.
  if (!happens) QCOMPARE(form->Memo2->toPlainText(), edited);
  QCOMPARE(QFile::exists(Path(u"out.txt"_s)), saved);
  if (saved) QCOMPARE(ReadBytes(Path(u"out.txt"_s)), savedBytes);
  // Only the failed save reports an error, and it reports exactly one.
  QCOMPARE(errors.size(), reply == Reply::SaveFails ? 1 : 0);
}

void FileCommandsTest::unchangedPaneAsksNothing_data() {
  QTest::addColumn<QString>("before");
  for (const char* before : {"start-up sample", "opened", "saved", "new", "typed and deleted"}) {
    QTest::newRow(before) << QString::fromLatin1(before);
  }
}

// The baseline is what was last opened, saved or emptied, or the sample;
// then even exit asks nothing.
void FileCommandsTest::unchangedPaneAsksNothing() {
  QFETCH(QString, before);
  QVERIFY(WriteBytes(Path(u"in.txt"_s), "opened\r\n"));
  if (before == u"opened"_s) Open(Path(u"in.txt"_s));
  if (before == u"saved"_s) {
    TypeLines(form->Memo2, {u"変更"_s});
    Save(Path(u"out.txt"_s));
  }
  if (before == u"new"_s) form->N4Click();
  if (before == u"typed and deleted"_s) {
    form->Memo2->moveCursor(QTextCursor::End);
    TypeText(form->Memo2, u"x"_s);
    QTest::keyClick(form->Memo2, Qt::Key_Backspace);
  }
  // Cancel is queued, yet the window still closes and the answer stays pending, so no question was
  // asked.
  form->SaveQuestion1->AnswerNextWith(pelmora::gui::SaveQuestion::Answer::Cancel);
  Click(form->Button3);
  QVERIFY(!form->isVisible());
  QVERIFY(form->SaveQuestion1->AnswerPending());
}

namespace {

// What the pane held before the save: nothing of a file, a file opened or
// saved, or a file saved before 新規.
enum class Before { Nothing, Opened, Saved, SavedThenNew };

}  // namespace

// A question comes only when the chosen file exists and is not the file last opened or saved.
// Reaching that file by another path still counts as the same file. After New, the file saved
// earlier counts as another file.
void FileCommandsTest::overwriteIsAskedForAnotherFile_data() {
  QTest::addColumn<Before>("before");
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<bool>("replace");  // the answer, when asked
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("written");
  QTest::newRow("new file") << Before::Nothing << u"new.txt"_s << false << false << true;
  QTest::newRow("another file, replaced")
      << Before::Nothing << u"other.txt"_s << true << true << true;
  QTest::newRow("another file, cancelled")
      << Before::Opened << u"other.txt"_s << false << true << false;
  QTest::newRow("the file opened") << Before::Opened << u"mine.txt"_s << false << false << true;
  QTest::newRow("the file opened, by another path")
      << Before::Opened << u"folder/../mine.txt"_s << false << false << true;
  QTest::newRow("the file saved") << Before::Saved << u"mine.txt"_s << false << false << true;
  QTest::newRow("the file saved before new")
      << Before::SavedThenNew << u"mine.txt"_s << false << true << false;
}

void FileCommandsTest::overwriteIsAskedForAnotherFile() {
  QFETCH(Before, before);
  QFETCH(QString, chosen);
  QFETCH(bool, replace);
  QFETCH(bool, asked);
  QFETCH(bool, written);
  QVERIFY(QDir(dir->path()).mkdir(u"folder"_s));
  QVERIFY(WriteBytes(Path(u"mine.txt"_s), "mine\r\n"));
  QVERIFY(WriteBytes(Path(u"other.txt"_s), "other\r\n"));
  if (before == Before::Opened) Open(Path(u"mine.txt"_s));
  if (before == Before::Saved || before == Before::SavedThenNew) {
    form->OverwriteQuestion1->AnswerNextWith(true);
    Save(Path(u"mine.txt"_s));
  }
  if (before == Before::SavedThenNew) form->N4Click();
  TypeLines(form->Memo2, {u"new"_s});
  // The chosen file's bytes are read before the save, so a save that was cancelled or never asked
  // can be checked to have left them.
  const QByteArray old = ReadBytes(Path(chosen));

  form->OverwriteQuestion1->AnswerNextWith(replace);
  Save(Path(chosen));
  // The answer was used exactly when the question was asked, and the question names the file with
  // native separators.
  QCOMPARE(!form->OverwriteQuestion1->AnswerPending(), asked);
  if (asked) {
    QCOMPARE(form->OverwriteQuestion1->LastQuestion(),
             u"ファイル「"_s + QDir::toNativeSeparators(Path(chosen)) +
                 u"」は既に存在します。置き換えますか?"_s);
  }
  QCOMPARE(ReadBytes(Path(chosen)), written ? "new\r\n"_ba : old);
  QVERIFY(errors.isEmpty());
  // A cancelled save keeps the pane changed; a written one saved it.
  form->SaveQuestion1->AnswerNextWith(pelmora::gui::SaveQuestion::Answer::Cancel);
  form->N4Click();
  // A written save makes the pane unchanged, so New asks nothing and the Cancel answer stays
  // pending. A cancelled save leaves the question to be asked.
  QCOMPARE(form->SaveQuestion1->AnswerPending(), written);
}

// The link is made with the target's relative path, which is resolved from the link's folder.
void FileCommandsTest::saveThroughALinkAsksOnceNamingItsTarget_data() {
  QTest::addColumn<QString>("target");  // relative to the link's folder
  QTest::addColumn<bool>("replace");
  QTest::newRow("a file elsewhere, replaced") << u"elsewhere/prog.pel"_s << true;
  QTest::newRow("a file elsewhere, cancelled") << u"elsewhere/prog.pel"_s << false;
  QTest::newRow("a file not made yet") << u"elsewhere/new.pel"_s << true;
}

// A link is not replaced by the save: the file it leads to is, after a
// question that names that file, asked once for the text.
void FileCommandsTest::saveThroughALinkAsksOnceNamingItsTarget() {
  QFETCH(QString, target);
  QFETCH(bool, replace);
  QVERIFY(QDir(dir->path()).mkdir(u"elsewhere"_s));
  QVERIFY(WriteBytes(Path(u"elsewhere/prog.pel"_s), "old\r\n"));
  QVERIFY(QFile::link(target, Path(u"link.pel"_s)));
  const QByteArray old = ReadBytes(Path(target));
  TypeLines(form->Memo2, {u"new"_s});

  form->OverwriteQuestion1->AnswerNextWith(replace);
  Save(Path(u"link.pel"_s));
  // The question is asked even when the target does not exist yet. It names the link by its path
  // and the target by its absolute path.
  QVERIFY(!form->OverwriteQuestion1->AnswerPending());
  QCOMPARE(form->OverwriteQuestion1->LastQuestion(),
           u"ファイル「"_s + Path(u"link.pel"_s) + u"」は「"_s +
               QFileInfo(Path(target)).absoluteFilePath() +
               u"」へのリンクです。リンク先を置き換えますか?"_s);
  QCOMPARE(ReadBytes(Path(target)), replace ? "new\r\n"_ba : old);
  // The link survives as a link to the same target; only the target's contents change.
  QCOMPARE(QFileInfo(Path(u"link.pel"_s)).symLinkTarget(),
           QFileInfo(Path(target)).absoluteFilePath());
  QVERIFY(errors.isEmpty());
  if (!replace) return;

  // Saved again through the same link: no question.
  TypeLines(form->Memo2, {u"newer"_s});
  // A no is queued and stays pending, while the file is still written. The link's target now
  // counts as the file saved, so no second question comes.
  form->OverwriteQuestion1->AnswerNextWith(false);
  Save(Path(u"link.pel"_s));
  QVERIFY(form->OverwriteQuestion1->AnswerPending());
  QCOMPARE(ReadBytes(Path(target)), "newer\r\n"_ba);
}

namespace {

enum class Step { OpenUtf8, OpenCodePage932, New, SaveTyped, OtherMessage };

}  // namespace

// A note from an open or a save stays until the next open, New or save. That command clears the
// note but not a different message set in between. A save note appears only when the typed text
// does not fit code page 932.
void FileCommandsTest::notesBelongToTheCommandThatMadeThem_data() {
  const QString opened = u"UTF-8 として開きました。保存は BOM 付き UTF-8 で行います"_s;
  const QString saved =
      u"コードページ 932 では保てない文字があるため、BOM 付き UTF-8 で保存しました"_s;
  QTest::addColumn<QList<Step>>("steps");
  QTest::addColumn<QString>("typed");  // the text of SaveTyped
  QTest::addColumn<QString>("status");
  QTest::newRow("open note stays") << QList{Step::OpenUtf8} << QString() << opened;
  QTest::newRow("next open clears it")
      << QList{Step::OpenUtf8, Step::OpenCodePage932} << QString() << QString();
  QTest::newRow("new clears it") << QList{Step::OpenUtf8, Step::New} << QString() << QString();
  QTest::newRow("save clears it") << QList{Step::OpenUtf8, Step::SaveTyped} << u"A 1"_s
                                  << QString();
  QTest::newRow("another message stays")
      << QList{Step::OpenUtf8, Step::OtherMessage, Step::OpenCodePage932} << QString()
      << u"前の表示"_s;
  QTest::newRow("hangul saved as UTF-8") << QList{Step::SaveTyped} << u"한"_s << saved;
  QTest::newRow("half-width pair saved as UTF-8") << QList{Step::SaveTyped} << u"ﾃｩ"_s << saved;
  QTest::newRow("code page 932 text saved") << QList{Step::SaveTyped} << u"合計"_s << QString();
  QTest::newRow("save note cleared by new")
      << QList{Step::SaveTyped, Step::New} << u"한"_s << QString();
  QTest::newRow("save note cleared by open")
      << QList{Step::SaveTyped, Step::OpenCodePage932} << u"한"_s << QString();
}

void FileCommandsTest::notesBelongToTheCommandThatMadeThem() {
  QFETCH(QList<Step>, steps);
  QFETCH(QString, typed);
  QFETCH(QString, status);
  QVERIFY(WriteBytes(Path(u"utf8.txt"_s), "\xE5\x80\xA4 5\n"));
  QVERIFY(WriteBytes(Path(u"cp932.txt"_s), "\x92\x6C 5\r\n"));
  using Answer = pelmora::gui::SaveQuestion::Answer;
  for (const Step step : steps) {
    switch (step) {
      case Step::OpenUtf8:
        // Discard is queued in case an earlier step left the pane changed.
        form->SaveQuestion1->AnswerNextWith(Answer::Discard);
        Open(Path(u"utf8.txt"_s));
        break;
      case Step::OpenCodePage932:
        form->SaveQuestion1->AnswerNextWith(Answer::Discard);
        Open(Path(u"cp932.txt"_s));
        break;
      case Step::New:
        form->SaveQuestion1->AnswerNextWith(Answer::Discard);
        form->N4Click();
        break;
      case Step::SaveTyped:
        TypeLines(form->Memo2, {typed});
        Save(Path(u"saved.txt"_s));
        break;
      case Step::OtherMessage:
        form->SetStatusText(u"前の表示"_s);
        break;
    }
  }
  QCOMPARE(form->StatusText(), status);
  QVERIFY(errors.isEmpty());
}

// Opening asks first when a file is large or holds NUL bytes. The zero bytes of UTF-16 text with a
// mark do not count as NUL.
void FileCommandsTest::unlikelyProgramIsAskedAbout_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<qint64>("size");       // the file grown to this, or left as written
  QTest::addColumn<QString>("question");  // after the file's name, or empty when none
  QTest::addColumn<bool>("accept");
  const QString large = u"は 3.0 MB あり、プログラムではないかもしれません。開きますか?"_s;
  const QString nul = u"は NUL バイトを含み、プログラムではないかもしれません。開きますか?"_s;
  // 3 << 20 is 3145728 bytes, which the question gives as 3.0 MB.
  QTest::newRow("a large file, cancelled") << "A 1\r\n"_ba << qint64{3 << 20} << large << false;
  QTest::newRow("NUL bytes, opened") << "\x7f"
                                        "ELF\0\1\r\n"_ba
                                     << qint64{0} << nul << true;
  QTest::newRow("NUL bytes, cancelled") << "\x7f"
                                           "ELF\0\1\r\n"_ba
                                        << qint64{0} << nul << false;
  QTest::newRow("UTF-16, whose zero bytes are no NUL") << "\xff\xfe"
                                                          "A\0 \0"
                                                          "1\0"_ba
                                                       << qint64{0} << QString() << false;
}

void FileCommandsTest::unlikelyProgramIsAskedAbout() {
  QFETCH(QByteArray, bytes);
  QFETCH(qint64, size);
  QFETCH(QString, question);
  QFETCH(bool, accept);
  const QString path = Path(u"chosen.bin"_s);
  QVERIFY(WriteBytes(path, bytes));
  // Grows the file to the row's size, so the size check sees a large file while the content stays
  // short.
  if (size > 0) QVERIFY(QFile::resize(path, size));
  const QString pane = form->Memo2->toPlainText();
  form->OpenQuestion1->AnswerNextWith(accept);
  Open(path);
  // The question was asked exactly when the row expects one. Its text joins the native path and
  // the row's question.
  QCOMPARE(!form->OpenQuestion1->AnswerPending(), !question.isEmpty());
  if (!question.isEmpty()) {
    QCOMPARE(form->OpenQuestion1->LastQuestion(),
             u"ファイル「"_s + QDir::toNativeSeparators(path) + u"」"_s + question);
  }
  const bool opened = question.isEmpty() || accept;
  QCOMPARE(form->Memo2->toPlainText() != pane, opened);
  // The UTF-16 row opens without a question and gives its characters in the pane.
  if (question.isEmpty()) QCOMPARE(form->Memo2->toPlainText(), u"A 1"_s);
  QVERIFY(errors.isEmpty());
}

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
