// Bad files and limits through the window: nothing crashes or hangs, a file
// that cannot be opened leaves the pane as it was, a save that cannot be done
// leaves the old file whole, and afterwards the window still assembles, runs
// and shows memory.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "core/files/recovery_file.h"
#include "core/files/source_file.h"
#include "file_window_fixture.h"
#include "gui/error_display.h"
#include "gui/file_dialog.h"
#include "gui/pane_text.h"
#include "gui/save_question.h"
#include "gui/two_answer_question.h"
#include "main_window_driver.h"

using namespace pelmora::gui_test;
using namespace Qt::StringLiterals;
using pelmora::Cell;

namespace {

// The bytes of a literal that may hold NUL bytes, without its final NUL.
template <std::size_t N>
QByteArray Bytes(const char (&literal)[N]) {
  return QByteArray(literal, N - 1);
}

const QString kPaneBefore = u"前の プログラム\n    stop\n"_s;

}  // namespace

class RobustnessTest : public QObject, public FileWindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void badFileOpensAndSavesBackUnchanged_data();
  void badFileOpensAndSavesBackUnchanged();
  void twentyMegabyteFileOpensAndIsTooLongToAssemble();
  void unopenableFileKeepsThePane_data();
  void unopenableFileKeepsThePane();
  void saveIntoUnwritableFolder_data();
  void saveIntoUnwritableFolder();
  void saveRefusesAnotherUsersLinkInASharedFolder();
  void saveKeepsAnotherUsersFileTheirs();
  void failedSaveLeavesTheFileWhole_data();
  void failedSaveLeavesTheFileWhole();
  void runToTheInstructionLimit();
  void sixteenNinesInTheProgramCounterField();
  void scrollingToBothEnds();

 private:
  void ExpectUsable();
};

void RobustnessTest::init() { QVERIFY(SetUpWindow()); }

void RobustnessTest::cleanup() { TearDownWindow(); }

// A small program assembles, runs to its stop and shows what it stored, and
// a patch reaches memory and the view.
void RobustnessTest::ExpectUsable() {
  form->Memo2->setPlainText(u"    load A\n    store B\n    stop\nA   7\nB   0\n"_s);
  Click(form->Button4);
  QCOMPARE(form->StatusText(), QString());
  Click(form->Button1);
  QCOMPARE(form->Machine().Memory()[4], Cell{7});
  QCOMPARE(form->Edit1->text(), Word(7));
  QCOMPARE(form->Edit2->text(), Word(2));
  QCOMPARE(form->StatusText(), QString());

  form->ScrollBar1->setFocus();
  QTest::keyClick(form->ScrollBar1, Qt::Key_Home);
  QCOMPARE(form->Memo1->document()->blockCount(), 16);
  QCOMPARE(ViewRow(*form, 4), Row(4, 7));
  TypeInto(form->Edit3, u"0005:101"_s);
  Click(form->Button6);
  QCOMPARE(form->StatusText(), QString());
  QCOMPARE(ViewRow(*form, 5), Row(5, 5));
}

void RobustnessTest::badFileOpensAndSavesBackUnchanged_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("pane");
  // Control characters, code page 932 bytes that are not characters (each
  // one U+FFFD), a half-width katakana and double-byte characters.
  QTest::newRow("control characters and invalid code page 932 bytes")
      << "\x01\x08\x0B\x0C\x1B\x7F\x80\xA0\xB1\x82\xA0\xFD\xFE\xFF\x81\x5F"_ba
      << u"\u0001\u0008\u000B\u000C\u001B\u007F\uFFFD\uFFFD\uFF71\u3042\uFFFD\uFFFD\uFFFD\uFF3C"_s;
  QTest::newRow("odd-length UTF-16LE") << Bytes(
                                              "\xFF\xFE"
                                              "A\0 \0"
                                              "5\0\r\0\n\0\x08\x54Z")
                                       << u"A 5\n合"_s;
  QTest::newRow("UTF-16LE mark only, odd byte") << "\xFF\xFE\x41"_ba << QString();
  QTest::newRow("UTF-16LE lone surrogates") << Bytes(
                                                   "\xFF\xFE\x00\xD8"
                                                   "A\0\x00\xDC")
                                            << u"\uFFFDA\uFFFD"_s;
  QTest::newRow("invalid UTF-8 behind a UTF-8 mark")
      << "\xEF\xBB\xBF"
         "a\xFF"
         "b\xE3\x81\r\n\xC0\xAF\xED\xA0\x80"_ba
      << u"a\uFFFDb\uFFFD\n\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"_s;
  QTest::newRow("a second UTF-8 mark is text") << "\xEF\xBB\xBF\xEF\xBB\xBFx"_ba << u"\uFEFFx"_s;
  QTest::newRow("a reversed UTF-16 mark is text") << Bytes(
                                                         "\xFF\xFE\xFE\xFF"
                                                         "A\0")
                                                  << u"\uFFFEA"_s;
  QTest::newRow("no-break space and line separator") << "\xEF\xBB\xBF"
                                                        "a\xC2\xA0"
                                                        "b\xE2\x80\xA8"
                                                        "c"_ba
                                                     << u"a\u00A0b\u2028c"_s;
}

void RobustnessTest::badFileOpensAndSavesBackUnchanged() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, pane);
  QVERIFY(WriteBytes(Path(u"in.txt"_s), bytes));
  Open(Path(u"in.txt"_s));
  QCOMPARE(errors, QStringList());
  QCOMPARE(pelmora::gui::PaneText(*form->Memo2), pane);

  // What was read is what is saved: reading the saved file gives it again.
  Save(Path(u"saved.txt"_s));
  form->N4Click();
  Open(Path(u"saved.txt"_s));
  QCOMPARE(errors, QStringList());
  QCOMPARE(pelmora::gui::PaneText(*form->Memo2), pane);
  ExpectUsable();
}

void RobustnessTest::twentyMegabyteFileOpensAndIsTooLongToAssemble() {
  const QByteArray line = "    load A\r\n";
  const qsizetype lines = 20 * 1024 * 1024 / line.size();
  QVERIFY(WriteBytes(Path(u"big.txt"_s), line.repeated(lines)));
  // Asked about first, as any file past a megabyte is.
  form->OpenQuestion1->AnswerNextWith(true);
  Open(Path(u"big.txt"_s));
  QVERIFY(!form->OpenQuestion1->AnswerPending());
  QCOMPARE(errors, QStringList());
  QCOMPARE(form->Memo2->document()->blockCount(), lines + 1);  // an empty row after the last break
  QCOMPARE(form->Memo2->document()->lastBlock().previous().text(), u"    load A"_s);

  form->Machine().Memory()[0] = 5;
  Click(form->Button4);
  QCOMPARE(form->StatusText(), u"プログラムは8192行までです"_s);
  QCOMPARE(form->Machine().Memory()[0], Cell{0});
  ExpectUsable();
}

void RobustnessTest::unopenableFileKeepsThePane_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("no right to read") << u"locked.txt"_s;
  QTest::newRow("name in a folder that does not exist") << u"ない/in.txt"_s;
  QTest::newRow("a named pipe, which would block") << u"pipe"_s;
  QTest::newRow("a device that never ends") << u"/dev/zero"_s;
}

void RobustnessTest::unopenableFileKeepsThePane() {
  QFETCH(QString, name);
  const QString path = name.startsWith(QLatin1Char('/')) ? name : Path(name);
  if (name == u"locked.txt"_s) {
    QVERIFY(WriteBytes(path, "    stop\r\n"));
    QVERIFY(QFile::setPermissions(path, {}));
    if (::access(QFile::encodeName(path).constData(), R_OK) == 0) {
      QSKIP("the file stays readable (running with administrator rights)");
    }
  }
  if (name == u"pipe"_s) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  form->Memo2->setPlainText(kPaneBefore);
  form->SaveQuestion1->AnswerNextWith(pelmora::gui::SaveQuestion::Answer::Discard);
  Open(path);
  QCOMPARE(errors.size(), 1);
  QVERIFY2(errors[0].contains(QDir::toNativeSeparators(path)), qPrintable(errors[0]));
  QCOMPARE(form->Memo2->toPlainText(), kPaneBefore);
  ExpectUsable();
}

void RobustnessTest::saveIntoUnwritableFolder_data() {
  QTest::addColumn<QString>("folder");  // empty: a read-only folder made for the row
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("kind");    // of the file the row makes
  QTest::addColumn<QString>("reason");  // empty: saved; "*": any reason
  // No temporary file can be made beside it, so the file is written in place.
  QTest::newRow("writable file in a read-only folder")
      << QString() << u"old.txt"_s << u"writable"_s << QString();
  QTest::newRow("read-only file in a read-only folder")
      << QString() << u"old.txt"_s << u"read-only"_s << u"アクセスする権限がありません"_s;
  // What stands there is the reason, not the folder's rights.
  QTest::newRow("a pipe in a read-only folder")
      << QString() << u"pipe.pel"_s << u"pipe"_s << u"通常のファイルではありません"_s;
  // The process file system takes no new files, whoever asks, and its files
  // no writes.
  QTest::newRow("process file system") << u"/proc"_s << u"version"_s << QString() << u"*"_s;
}

// A folder that takes no new files: a writable file in it is saved in place;
// an unwritable one fails with its message and keeps its old content. The
// save leaves nothing of its own: no temporary file beside the file, and no
// copy of the old content in the state folder.
void RobustnessTest::saveIntoUnwritableFolder() {
  QFETCH(QString, folder);
  QFETCH(QString, name);
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  if (folder.isEmpty()) {
    folder = dir->path();
    if (kind == u"pipe"_s) {
      QCOMPARE(::mkfifo(QFile::encodeName(Path(name)).constData(), 0600), 0);
    } else {
      QVERIFY(WriteBytes(Path(name), "old content\r\n"));
    }
    if (kind == u"read-only"_s) QVERIFY(QFile::setPermissions(Path(name), QFile::ReadOwner));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
      QSKIP("the folder stays writable (running with administrator rights)");
    }
  }
  const QString path = QDir(folder).filePath(name);
  if (!QFileInfo::exists(path)) QSKIP("no such file on this system");
  const QByteArray before = kind == u"pipe"_s ? QByteArray() : ReadBytes(path);

  form->OverwriteQuestion1->AnswerNextWith(true);
  Save(path);
  if (reason.isEmpty()) {
    QCOMPARE(errors, QStringList());
    QCOMPARE(ReadBytes(path), QByteArray::fromStdString(pelmora::EncodeSourceFile(
                                  pelmora::gui::FileTextOfPane(*form->Memo2))));
  } else {
    QCOMPARE(errors.size(), 1);
    const QString start =
        u"ファイル「"_s + QDir::toNativeSeparators(path) + u"」を保存できません: "_s;
    QVERIFY2(errors[0].startsWith(start), qPrintable(errors[0]));
    if (reason != u"*"_s) QCOMPARE(errors[0], start + reason);
    if (kind == u"pipe"_s) {
      QVERIFY(QFileInfo(path).isFile() == false && QFileInfo::exists(path));
    } else {
      QCOMPARE(ReadBytes(path), before);
    }
  }
  const QStringList temporaries =
      QDir(folder).entryList({u".pelmora-*"_s}, QDir::AllEntries | QDir::Hidden | QDir::System);
  QCOMPARE(temporaries, QStringList());
  const QString state = QFile::decodeName(pelmora::StateFolder().string().c_str());
  QCOMPARE(QDir(state).entryList({u"original-*"_s}, QDir::Files | QDir::Hidden), QStringList());
  ExpectUsable();
}

// A link that another user put in a shared folder (sticky, writable by all)
// is not saved through, as the kernel would not follow it for writing: the
// file it leads to stays as it was, and no question is asked.
void RobustnessTest::saveRefusesAnotherUsersLinkInASharedFolder() {
  if (::geteuid() != 0) QSKIP("needs root to make another user's link");
  QVERIFY(WriteBytes(Path(u"mine.pel"_s), "mine\r\n"));
  QVERIFY(QDir(dir->path()).mkdir(u"shared"_s));
  const QByteArray shared = QFile::encodeName(Path(u"shared"_s));
  QCOMPARE(::chmod(shared.constData(), 01777), 0);
  const QString link = Path(u"shared/prog.pel"_s);
  QVERIFY(QFile::link(Path(u"mine.pel"_s), link));
  QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);

  form->OverwriteQuestion1->AnswerNextWith(true);
  Save(link);
  QVERIFY(form->OverwriteQuestion1->AnswerPending());
  QCOMPARE(
      errors,
      QStringList{u"ファイル「"_s + link +
                  u"」を保存できません: ほかのユーザーが共有のフォルダーに置いたリンクです"_s});
  QCOMPARE(ReadBytes(Path(u"mine.pel"_s)), "mine\r\n"_ba);
  QVERIFY(QFileInfo(link).isSymLink());
  ExpectUsable();
}

// Root saving over a student's file leaves it the student's, with its
// rights, and says nothing about it.
void RobustnessTest::saveKeepsAnotherUsersFileTheirs() {
  if (::geteuid() != 0) QSKIP("needs root to make another user's file");
  const QString path = Path(u"student.pel"_s);
  QVERIFY(WriteBytes(path, "old\r\n"));
  QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
  QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  TypeLines(form->Memo2, {u"A 1"_s});
  form->OverwriteQuestion1->AnswerNextWith(true);
  Save(path);
  QCOMPARE(errors, QStringList());
  QCOMPARE(ReadBytes(path), "A 1\r\n"_ba);
  struct stat status {};
  QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
  QCOMPARE(status.st_uid, uid_t{65534});
  QCOMPARE(status.st_gid, gid_t{65534});
  QCOMPARE(status.st_mode & 07777, mode_t{0640});
  QCOMPARE(form->StatusText(), QString());
}

void RobustnessTest::failedSaveLeavesTheFileWhole_data() {
  QTest::addColumn<QByteArray>("folderVariable");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");
  // The folder takes no new file, so the file is written in place: 63 kB
  // over 8290 bytes run out of room half-way.
  QTest::newRow("writable file, read-only folder, full disk")
      << "PELMORA_FULL_DISK_FOLDER"_ba << u"prog.pel"_s << u"ディスクの空き領域が足りません"_s;
  QTest::newRow("read-only file, read-only folder, full disk")
      << "PELMORA_FULL_DISK_FOLDER"_ba << u"locked.pel"_s << u"アクセスする権限がありません"_s;
  QTest::newRow("read-only file system")
      << "PELMORA_READ_ONLY_FOLDER"_ba << u"prog.pel"_s << u"読み取り専用の場所です"_s;
}

// Run by run_on_full_disk.sh as user 65534, on the small disks it mounts.
void RobustnessTest::failedSaveLeavesTheFileWhole() {
  QFETCH(QByteArray, folderVariable);
  QFETCH(QString, name);
  QFETCH(QString, reason);
  const QString folder = qEnvironmentVariable(folderVariable.constData());
  if (folder.isEmpty()) QSKIP("run by run_on_full_disk.sh as root, on the disks it mounts");
  const QString path = QDir(folder).filePath(name);
  const QByteArray before = ReadBytes(path);
  QCOMPARE(before.size(), 8290);
  form->Memo2->setPlainText(u"    add  B\n"_s.repeated(5800));

  form->OverwriteQuestion1->AnswerNextWith(true);
  Save(path);
  QCOMPARE(errors, QStringList{u"ファイル「"_s + path + u"」を保存できません: "_s + reason});
  QCOMPARE(ReadBytes(path), before);
  // No copy of the old content is left behind, and the pane is still changed.
  const QString state = QFile::decodeName(pelmora::StateFolder().string().c_str());
  QCOMPARE(QDir(state).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  form->SaveQuestion1->AnswerNextWith(pelmora::gui::SaveQuestion::Answer::Cancel);
  form->N4Click();
  QVERIFY(!form->SaveQuestion1->AnswerPending());
  ExpectUsable();
}

void RobustnessTest::runToTheInstructionLimit() {
  form->Memo2->setPlainText(u"Loop add One\n    jump Loop\nOne 1\n"_s);
  Click(form->Button4);
  Click(form->Button1);
  QCOMPARE(form->StatusText(), u"100000000命令を実行しても停止しませんでした"_s);
  // Fifty million additions of one, and the loop stands at its add again.
  QCOMPARE(form->Machine().Accumulator(), Cell{50000000});
  QCOMPARE(form->Edit1->text(), Word(50000000));
  QCOMPARE(form->Edit2->text(), Word(0));
  // A second run goes on from there.
  Click(form->Button1);
  QCOMPARE(form->Machine().Accumulator(), Cell{100000000});
  ExpectUsable();
}

void RobustnessTest::sixteenNinesInTheProgramCounterField() {
  const QString nines(16, u'9');
  Click(form->Button4);
  for (QPushButton* button : {form->Button2, form->Button1}) {
    TypeInto(form->Edit2, nines);
    Click(button);
    QCOMPARE(form->StatusText(), u"プログラムカウンターのデータが不正です"_s);
    QCOMPARE(form->Edit2->text(), nines);
    QCOMPARE(form->Machine().ProgramCounter(), Cell{0});
    QCOMPARE(form->Edit1->text(), Word(0));
  }
  ExpectUsable();
}

void RobustnessTest::scrollingToBothEnds() {
  QScrollBar* bar = form->ScrollBar1;
  bar->setFocus();
  // Past the last row and back past the first, by keys and by value.
  for (int i = 0; i < 3; ++i) QTest::keyClick(bar, Qt::Key_End);
  QTest::keyClick(bar, Qt::Key_PageDown);
  QTest::keyClick(bar, Qt::Key_Down);
  bar->setValue(100000);
  QCOMPARE(bar->value(), 8176);
  QCOMPARE(form->Memo1->document()->blockCount(), 16);
  QCOMPARE(ViewRow(*form, 0), Row(8176, 0));
  QCOMPARE(ViewRow(*form, 15), Row(8191, 0));
  TypeInto(form->Edit3, u"8191:1111111111111111"_s);
  Click(form->Button6);
  QCOMPARE(ViewRow(*form, 15), Row(8191, 65535));

  QTest::keyClick(bar, Qt::Key_Home);
  QTest::keyClick(bar, Qt::Key_PageUp);
  QTest::keyClick(bar, Qt::Key_Up);
  bar->setValue(-5);
  QCOMPARE(bar->value(), 0);
  QCOMPARE(form->Memo1->document()->blockCount(), 16);
  QCOMPARE(ViewRow(*form, 0), Row(0, 0));
  QCOMPARE(ViewRow(*form, 15), Row(15, 0));
  QCOMPARE(form->Machine().Memory()[8191], Cell{65535});
  ExpectUsable();
}

QTEST_MAIN(RobustnessTest)
#include "robustness_test.moc"
