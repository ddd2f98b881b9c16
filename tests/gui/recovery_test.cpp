// The recovery file of a changed source pane: written every half minute and
// when a signal ends the window, removed by a save or a discard, and offered
// back at the next start.
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/files/file_bytes.h"
#include "core/files/recovery_file.h"
#include "file_window_fixture.h"
#include "gui/file_dialog.h"
#include "gui/pane_text.h"
#include "gui/save_question.h"
#include "gui/two_answer_question.h"
#include "main_window_driver.h"

using namespace pelmora::gui_test;
using namespace Qt::StringLiterals;

namespace {

// A window whose process id no process has.
constexpr pelmora::WindowIdentity kEndedWindow{99999999, 1};

// Goes through QFile's file-name encoding, so a non-ASCII path names the same bytes that QFile
// would use.
std::filesystem::path FsPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// No file gives nullopt without reading anything. Otherwise the result is whatever DecodeRecovery
// makes of the bytes.
std::optional<pelmora::RecoveredSource> ReadRecovery(const QString& path) {
  if (!QFile::exists(path)) return std::nullopt;
  return pelmora::DecodeRecovery(pelmora::ReadFileBytes(FsPath(path)));
}

}  // namespace

// Combines the fixture's window, its error list and its file helpers (Path, Open, Save,
// WriteBytes, ReadBytes) with a state folder made fresh for each test.
class RecoveryTest : public QObject, public FileWindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void tickKeepsTheChangedPane();
  void saveAndDiscardRemoveTheFile_data();
  void saveAndDiscardRemoveTheFile();
  void startOffersTheLeftText_data();
  void startOffersTheLeftText();
  void signalLeavesTheTextForTheNextStart_data();
  void signalLeavesTheTextForTheNextStart();
  void signalDuringTheRestoreQuestionEndsTheProgram();
  void unusableFileIsToldOfOnce();
  void everyFileNotWrittenHereIsOfferedAndKeptByAClose_data();
  void everyFileNotWrittenHereIsOfferedAndKeptByAClose();

 private:
  // The recovery file name that the program uses for a window identity under the current state
  // folder. It predicts both this window's file and files left by other windows.
  QString StateFile(const pelmora::WindowIdentity& window) const {
    return QFile::decodeName(QByteArray::fromStdString(
        pelmora::RecoveryFilePath(pelmora::StateFolder(), window).string()));
  }

  std::unique_ptr<QTemporaryDir> state_;
};

// XDG_STATE_HOME is set before SetUpWindow, so the window made there already sees the empty
// temporary folder. No file left by an earlier test is offered.
void RecoveryTest::init() {
  state_ = std::make_unique<QTemporaryDir>();
  QVERIFY(state_->isValid());
  qputenv("XDG_STATE_HOME", QFile::encodeName(state_->path()));
  QVERIFY(SetUpWindow());
}

// The window is torn down first, while its state folder still exists.
void RecoveryTest::cleanup() {
  TearDownWindow();
  state_.reset();
}

void RecoveryTest::tickKeepsTheChangedPane() {
  QVERIFY(WriteBytes(Path(u"prog.pel"_s), "\xE5\x80\xA4 5\n"));
  Open(Path(u"prog.pel"_s));
  form->RecoveryTick();
  // A tick with the pane unchanged writes nothing.
  QVERIFY(!QFile::exists(form->RecoveryPath()));  // unchanged: nothing to keep

  TypeLines(form->Memo2, {u"変更"_s});
  form->RecoveryTick();
  QCOMPARE(form->RecoveryPath(), StateFile(pelmora::ThisWindow()));
  const std::optional<pelmora::RecoveredSource> kept = ReadRecovery(form->RecoveryPath());
  QVERIFY(kept);
  // The typed line ends with Enter, and it is kept with a CR LF line break.
  QCOMPARE(kept->Text, std::u16string(u"変更\r\n"));
  // The recovery keeps the encoding the file was read in, and the opened file's name.
  QCOMPARE(kept->Encoding, pelmora::SourceEncoding::Utf8WithoutMark);
  QCOMPARE(QFile::decodeName(QByteArray::fromStdString(kept->FileName)), Path(u"prog.pel"_s));

  // Typed back to the file's text: the file goes at the next tick.
  TypeLines(form->Memo2, {u"値 5"_s});
  form->RecoveryTick();
  // Once the pane matches the opened text again, the tick removes the kept file.
  QVERIFY(!QFile::exists(form->RecoveryPath()));
  QVERIFY(errors.isEmpty());
}

void RecoveryTest::saveAndDiscardRemoveTheFile_data() {
  QTest::addColumn<QString>("way");
  for (const char* way : {"save", "discard on new", "discard on exit", "open another file"}) {
    QTest::newRow(way) << QString::fromLatin1(way);
  }
}

// The recovery file is made first, so each way is seen removing it.
void RecoveryTest::saveAndDiscardRemoveTheFile() {
  QFETCH(QString, way);
  QVERIFY(WriteBytes(Path(u"in.pel"_s), "A 1\r\n"));
  TypeLines(form->Memo2, {u"変更"_s});
  form->RecoveryTick();
  QVERIFY(QFile::exists(form->RecoveryPath()));
  using Answer = pelmora::gui::SaveQuestion::Answer;
  if (way == u"save"_s) Save(Path(u"out.pel"_s));
  if (way == u"discard on new"_s) {
    form->SaveQuestion1->AnswerNextWith(Answer::Discard);
    // N4Click is the New command. The preset Discard answers its save question.
    form->N4Click();
  }
  if (way == u"discard on exit"_s) {
    form->SaveQuestion1->AnswerNextWith(Answer::Discard);
    Click(form->Button3);
    QVERIFY(!form->isVisible());
  }
  if (way == u"open another file"_s) {
    // Opening another file with a changed pane asks about saving. Save plus the dialog's path
    // writes out.pel first, and only then is in.pel opened.
    form->SaveQuestion1->AnswerNextWith(Answer::Save);
    form->SaveDialog1->AnswerNextWith(Path(u"out.pel"_s));
    Open(Path(u"in.pel"_s));
  }
  QVERIFY(!QFile::exists(form->RecoveryPath()));
  // For each row that preset an answer, the question was asked and used that answer.
  QVERIFY(!form->SaveQuestion1->AnswerPending());
  QVERIFY(errors.isEmpty());
}

void RecoveryTest::startOffersTheLeftText_data() {
  using Answer = pelmora::gui::TwoAnswerQuestion::Answer;
  QTest::addColumn<Answer>("answer");
  // The row names are the answer buttons' labels.
  QTest::newRow("復元") << Answer::Accept;
  QTest::newRow("破棄") << Answer::Reject;
  QTest::newRow("closed without an answer") << Answer::Closed;
}

void RecoveryTest::startOffersTheLeftText() {
  using Answer = pelmora::gui::TwoAnswerQuestion::Answer;
  QFETCH(Answer, answer);
  const bool restore = answer == Answer::Accept;
  QVERIFY(WriteBytes(Path(u"prog.pel"_s), "old\r\n"));
  const QString left = StateFile(kEndedWindow);
  // A file left by an ended window, naming prog.pel and code page 932.
  pelmora::WriteRecoveryFile(FsPath(left), {u"X 한\r\n", pelmora::SourceEncoding::CodePage932,
                                            QFile::encodeName(Path(u"prog.pel"_s)).toStdString()});
  // Kept so the reject and closed rows can show that the pane was not touched.
  const QString sample = form->Memo2->toPlainText();

  form->RestoreQuestion1->AnswerNextWith(answer);
  form->OfferRecovery();
  // The preset answer was used, so the question was asked.
  QVERIFY(!form->RestoreQuestion1->AnswerPending());
  QCOMPARE(form->RestoreQuestion1->LastQuestion(),
           u"保存されていないソースプログラムがあります。復元しますか?"_s);
  // Only an answer removes the left file; without one it is offered again.
  QCOMPARE(QFile::exists(left), answer == Answer::Closed);
  if (answer == Answer::Closed) {
    QCOMPARE(form->Memo2->toPlainText(), sample);
    return;
  }
  // The restored text's CR LF breaks appear as plain line feeds in the pane.
  QCOMPARE(form->Memo2->toPlainText(), restore ? u"X 한\n"_s : sample);
  // Restored text counts as changed, so the window at once keeps its own recovery file. After a
  // reject it keeps none.
  QCOMPARE(QFile::exists(form->RecoveryPath()), restore);
  if (restore) {
    // The restored text is changed, and its own file asks no overwrite.
    QCOMPARE(form->SaveDialog1->FileName(), Path(u"prog.pel"_s));
    form->SaveQuestion1->AnswerNextWith(pelmora::gui::SaveQuestion::Answer::Save);
    form->SaveDialog1->AnswerNextWith(Path(u"prog.pel"_s));
    form->N4Click();
    QVERIFY(!form->SaveQuestion1->AnswerPending());
    // Saving to that same file uses no overwrite answer.
    QVERIFY(!form->OverwriteQuestion1->AnswerPending());
    QCOMPARE(ReadBytes(Path(u"prog.pel"_s)), "\xEF\xBB\xBFX \xED\x95\x9C\r\n"_ba);
    QVERIFY(!QFile::exists(form->RecoveryPath()));
  }
  // Nothing is left to offer at the next start.
  form->RestoreQuestion1->AnswerNextWith(true);
  form->OfferRecovery();
  QVERIFY(form->RestoreQuestion1->AnswerPending());
  QVERIFY(errors.isEmpty());
}

void RecoveryTest::signalLeavesTheTextForTheNextStart_data() {
  QTest::addColumn<int>("signalNumber");
  // A row's pane text is passed to the child as its argument. The empty row passes none.
  QTest::addColumn<QString>("pane");  // empty: the start-up sample, unchanged
  QTest::newRow("SIGTERM, changed pane") << int{SIGTERM} << u"X 5\n    load X"_s;
  QTest::newRow("SIGHUP, changed pane") << int{SIGHUP} << u"合計 7\n"_s;
  QTest::newRow("SIGTERM, unchanged pane") << int{SIGTERM} << QString();
}

// A window program in a process of its own is ended by the signal, as a
// desktop ends it: it exits normally and leaves its recovery file, which the
// next start offers.
void RecoveryTest::signalLeavesTheTextForTheNextStart() {
  QFETCH(int, signalNumber);
  QFETCH(QString, pane);
  // The child shares this test's state folder and uses the offscreen platform, so it needs no
  // display.
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"XDG_STATE_HOME"_s, state_->path());
  environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  child.setProcessEnvironment(environment);
  child.start(QString::fromUtf8(PELMORA_RECOVERY_CHILD),
              pane.isEmpty() ? QStringList() : QStringList{pane});
  QVERIFY(child.waitForStarted());
  // "ready" is printed after the pane is set, so the signal cannot arrive before the window is up.
  QVERIFY(child.waitForReadyRead(20000));
  QCOMPARE(child.readLine().trimmed(), "ready"_ba);
  const long processId = child.processId();
  // The identity is taken while the child runs. It names the file the child will leave.
  const std::optional<pelmora::WindowIdentity> window = pelmora::RunningProcess(processId);
  QVERIFY(window);
  QCOMPARE(::kill(static_cast<pid_t>(processId), signalNumber), 0);
  QVERIFY(child.waitForFinished(20000));
  // A normal exit with code 0 means the child ended through its own path and was not killed by the
  // signal.
  QCOMPARE(child.exitStatus(), QProcess::NormalExit);
  QCOMPARE(child.exitCode(), 0);
  // Standard error must not contain できません, which appears in the window's save failure messages.
  QVERIFY(!child.readAllStandardError().contains("できません"));

  const std::optional<pelmora::RecoveredSource> kept = ReadRecovery(StateFile(*window));
  // Only a changed pane leaves a file. The unchanged sample leaves none.
  QCOMPARE(kept.has_value(), !pane.isEmpty());
  if (pane.isEmpty()) return;
  QCOMPARE(kept->Text, pelmora::FileTextOfPaneText(pane.toStdU16String()));

  // This test's window, sharing the state folder, offers the child's file and restores its text.
  form->RestoreQuestion1->AnswerNextWith(true);
  form->OfferRecovery();
  QVERIFY(!form->RestoreQuestion1->AnswerPending());
  QCOMPARE(form->Memo2->toPlainText(), pane);
}

// The question is shown before the message loop runs; the signal ends the
// program there too, and the text is offered again at the next start.
void RecoveryTest::signalDuringTheRestoreQuestionEndsTheProgram() {
  const QString left = StateFile(kEndedWindow);
  // Left by a window that no longer runs, so the child's --offer start asks about it.
  pelmora::WriteRecoveryFile(FsPath(left), {u"A 1\r\n", pelmora::SourceEncoding::CodePage932, ""});
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"XDG_STATE_HOME"_s, state_->path());
  environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  child.setProcessEnvironment(environment);
  child.start(QString::fromUtf8(PELMORA_RECOVERY_CHILD), {u"--offer"_s});
  QVERIFY(child.waitForReadyRead(20000));
  QCOMPARE(child.readLine().trimmed(), "ready"_ba);
  // Gives the child time to show the question before the signal is sent.
  QTest::qWait(300);  // the box is up
  QCOMPARE(::kill(static_cast<pid_t>(child.processId()), SIGTERM), 0);
  QVERIFY(child.waitForFinished(20000));
  QCOMPARE(child.exitStatus(), QProcess::NormalExit);
  QCOMPARE(child.exitCode(), 0);
  // An unanswered question keeps the left file for a later start.
  QVERIFY(QFile::exists(left));
}

// A left file that cannot be read is set aside with one message, and the
// next start neither asks nor tells of it again.
void RecoveryTest::unusableFileIsToldOfOnce() {
  const QString left = StateFile(kEndedWindow);
  // The state folder may not exist yet in a fresh temporary folder.
  QVERIFY(QDir().mkpath(QFileInfo(left).path()));
  // A link to a device, which is not a regular file.
  QVERIFY(QFile::link(u"/dev/zero"_s, left));
  form->RestoreQuestion1->AnswerNextWith(true);
  form->OfferRecovery();
  // The message names the file with .broken appended.
  QCOMPARE(errors, QStringList{u"ファイル「"_s + left +
                               u".broken」を開けません: 通常のファイルではありません"_s});
  // A second offer reports nothing more and asks nothing, since the preset answer stays pending.
  form->OfferRecovery();
  QCOMPARE(errors.size(), 1);
  QVERIFY(form->RestoreQuestion1->AnswerPending());
}

void RecoveryTest::everyFileNotWrittenHereIsOfferedAndKeptByAClose_data() {
  QTest::addColumn<QString>("name");
  const pelmora::WindowIdentity self = pelmora::ThisWindow();
  // The parent process is surely running, so its id is an id in use.
  const std::optional<pelmora::WindowIdentity> parent = pelmora::RunningProcess(::getppid());
  QVERIFY(parent);
  const auto name = [](const pelmora::WindowIdentity& window) {
    return QString::fromStdString(pelmora::RecoveryFilePath("", window).string());
  };
  // Same process id but a different start time, so it is not this window's file.
  QTest::newRow("this process id from an earlier run")
      << name({self.ProcessId, self.StartTime + 1});
  // A name made from the process id alone.
  QTest::newRow("this process id in an older version's name")
      << u"recovery-%1.pelmora"_s.arg(self.ProcessId);
  QTest::newRow("a running process's id given to an earlier window")
      << name({parent->ProcessId, parent->StartTime + 1});
}

// A window whose process id was given again is no reason to pass a file
// over; the question closed and the window closed leave it for later.
void RecoveryTest::everyFileNotWrittenHereIsOfferedAndKeptByAClose() {
  QFETCH(QString, name);
  // The row's name is joined to the state folder.
  const QString left =
      QDir(QFile::decodeName(pelmora::StateFolder().string().c_str())).filePath(name);
  pelmora::WriteRecoveryFile(FsPath(left), {u"A 1\r\n", pelmora::SourceEncoding::CodePage932, ""});
  // Closing the question answers neither way, so the left file must stay.
  form->RestoreQuestion1->AnswerNextWith(pelmora::gui::TwoAnswerQuestion::Answer::Closed);
  form->OfferRecovery();
  QVERIFY(!form->RestoreQuestion1->AnswerPending());
  TypeLines(form->Memo2, {u"変更"_s});
  // The window keeps its own file for the changed pane, beside the left one.
  form->RecoveryTick();
  QVERIFY(QFile::exists(form->RecoveryPath()));
  form->SaveQuestion1->AnswerNextWith(pelmora::gui::SaveQuestion::Answer::Discard);
  Click(form->Button3);
  QVERIFY(!form->isVisible());
  QVERIFY(!QFile::exists(form->RecoveryPath()));
  // Exiting with Discard removes only this window's own file.
  QVERIFY(QFile::exists(left));
  QVERIFY(errors.isEmpty());
}

// Runs each private slot. The moc include supplies the meta-object for this Q_OBJECT class, which
// is declared in this .cpp file.
QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
