// The 課題 window: opened through the file dialog, 確認 on the source pane's
// text without touching the main window, and a failed case loaded into it.
#include "gui/assignment_window.h"

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <array>
#include <vector>

#include "file_window_fixture.h"

using pelmora::CaseColumn;
using pelmora::gui::AssignmentWindow;
using namespace pelmora::gui_test;

namespace {

// Example files come from the folder named by PELMORA_EXAMPLES, one subfolder per exercise.
const QString kExamples = QStringLiteral(PELMORA_EXAMPLES);

// Paths into the sum exercise's folder.
QString Example(const char* name) { return kExamples + QStringLiteral("/sum/") + name; }

// Everything of the main window that 確認 must leave as it was.
struct MainWindowState {
  // The cells are copied out, so a snapshot holds values and not a view of the live machine.
  std::vector<pelmora::Cell> Cells;
  QStringList Texts;  // fields, status line, memory view, source pane
  // The source pane cursor's anchor, with Cursor its position, so a changed selection counts as a
  // difference.
  int Selection = 0;
  int Cursor = 0;
  // The history's size, so a check that recorded a step shows up as a difference.
  std::size_t History = 0;
  bool operator==(const MainWindowState&) const = default;
};

// Texts are in the order fields 1 to 3, status line, memory view, source pane; a test that lets
// only the status differ overwrites index 3.
MainWindowState StateOf(const TForm1& form) {
  const auto& cells = form.Machine().Cells;
  return {{cells.begin(), cells.end()},
          {form.Edit1->text(), form.Edit2->text(), form.Edit3->text(), form.StatusText(),
           form.Memo1->toPlainText(), form.Memo2->toPlainText()},
          form.Memo2->textCursor().anchor(),
          form.Memo2->textCursor().position(),
          form.History().Size()};
}

// The column is found through ColumnOf rather than a fixed index, since a column such as Points
// exists only when the assignment gives points.
QString CellText(const AssignmentWindow& window, int row, CaseColumn column) {
  return window.Cases1->item(row, window.ColumnOf(column))->text();
}

QStringList Column(const AssignmentWindow& window, CaseColumn column) {
  QStringList texts;
  for (int row = 0; row < window.Cases1->rowCount(); ++row) {
    texts.append(CellText(window, row, column));
  }
  return texts;
}

// pelmora-run's JSON record of one file graded against an assignment.
QJsonObject GradedByPelmoraRun(const QString& assignment, const QString& program) {
  QProcess run;
  run.start(QStringLiteral(PELMORA_RUN),
            {QStringLiteral("--json"), QStringLiteral("--assignment"), assignment, program});
  if (!run.waitForFinished(60000)) return {};
  return QJsonDocument::fromJson(run.readAllStandardOutput()).object();
}

}  // namespace

class AssignmentWindowTest : public QObject, public FileWindowFixture {
  Q_OBJECT

  AssignmentWindow* OpenAssignment(const QString& path) {
    // The path is queued as the dialog's next answer so the menu handler opens it without a user.
    // The window pointer is read afterwards and is null when the file did not open.
    form->AssignmentDialog1->AnswerNextWith(path);
    form->OpenAssignment1Click();
    return form->AssignmentWindow1;
  }

  // The sum assignment open, the program in the pane, checked by F5 in the
  // main window.
  AssignmentWindow* Checked(const char* program) {
    AssignmentWindow* window = OpenAssignment(Example("assignment.toml"));
    if (window == nullptr) return nullptr;
    // The program is opened after the assignment, and F5 then checks the pane's text against it.
    Open(Example(program));
    // F5 goes to the active window, so the main window is activated first.
    form->activateWindow();
    QTest::keyClick(form.get(), Qt::Key_F5);
    return window;
  }

 private slots:
  // init and cleanup run around each test function, so each one starts with a fresh main window.
  void init() { QVERIFY(SetUpWindow()); }
  void cleanup() { TearDownWindow(); }

  void opensThroughTheDialogBesideTheMainWindow() {
    AssignmentWindow* window = OpenAssignment(Example("assignment.toml"));
    QVERIFY(window != nullptr);
    QCOMPARE(window->objectName(), QStringLiteral("AssignmentWindow1"));
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    // The whole frame, title bar included, lies inside the screen's available area.
    QVERIFY(form->screen()->availableGeometry().contains(window->frameGeometry()));
    // The title says 課題 already: the caption does not say it twice.
    QCOMPARE(window->windowTitle(), QStringLiteral("課題1 足し算"));
    QCOMPARE(window->Title1->text(), QStringLiteral("課題1 足し算"));
    QVERIFY(window->Description1->isReadOnly());
    QVERIFY(window->Description1->toPlainText().startsWith(
        QStringLiteral("語 A と語 B の和を語 Sum に入れて")));
    QCOMPARE(Column(*window, CaseColumn::Case),
             QStringList({QStringLiteral("2 + 3"), QStringLiteral("負の数"),
                          QStringLiteral("同じ数"), QStringLiteral("32 ビットで折り返す")}));
    // Before 確認, each case's words and what it expects.
    QCOMPARE(
        Column(*window, CaseColumn::Sets),
        QStringList({QStringLiteral("A = 2、B = 3"), QStringLiteral("A = -8、B = 5"),
                     QStringLiteral("A = 7、B = 7"), QStringLiteral("A = 2147483647、B = 1")}));
    QCOMPARE(
        Column(*window, CaseColumn::Expects),
        QStringList({QStringLiteral("Sum = 5"), QStringLiteral("Sum = -3、アキュムレータ = -3"),
                     QStringLiteral("Sum = 14"), QStringLiteral("Sum = -2147483648")}));
    // -1 means no such column: without points the window has no Points column.
    QCOMPARE(window->ColumnOf(CaseColumn::Points), -1);  // the assignment gives no points
    QCOMPARE(window->Cases1->item(1, 0)->toolTip(),
             QStringLiteral("負の数\n設定: A = -8、B = 5\n期待値: Sum = -3、アキュムレータ = -3"));
    // Until a check runs, results are empty, the load button is off, and there is no summary or
    // problem line.
    QCOMPARE(Column(*window, CaseColumn::Result), QStringList(4, QString()));
    QVERIFY(!window->LoadButton1->isEnabled());
    QVERIFY(window->Summary1->text().isEmpty());
    QVERIFY(!window->Problem1->isVisible());
  }

  // With points, the rows and the summary give them; the teacher's own
  // text of a value stands in the tooltip, the value in signed decimal in
  // the row.
  void pointsAndTheTeachersTextsAreShown() {
    const QString path = Path(QStringLiteral("points.toml"));
    // "$FFF8" is the teacher's text; the row shows it as signed -8 and the tooltip keeps the text.
    // Case b has no points and counts 1, so the program passing only a gives 1/2 cases and 3 of 4
    // points.
    QVERIFY(WriteBytes(path,
                       "title = \"足し算\"\nwords = 16\n[[case]]\nname = \"a\"\n"
                       "set = { A = \"$FFF8\" }\nexpect = { A = -8 }\npoints = 3\n"
                       "[[case]]\nname = \"b\"\nexpect = { A = 1 }\n"));
    AssignmentWindow* window = OpenAssignment(path);
    QVERIFY(window != nullptr);
    // A title that lacks 課題 gets a 課題 - prefix.
    QCOMPARE(window->windowTitle(), QStringLiteral("課題 - 足し算"));
    QCOMPARE(Column(*window, CaseColumn::Points),
             QStringList({QStringLiteral("3 点"), QStringLiteral("1 点")}));
    QCOMPARE(CellText(*window, 0, CaseColumn::Sets), QStringLiteral("A = -8"));
    QVERIFY(window->Cases1->item(0, 1)->toolTip().contains(QStringLiteral("A = \"$FFF8\"")));
    form->Memo2->setPlainText(QStringLiteral("    stop\nA 0"));
    Click(window->CheckButton1);
    QCOMPARE(window->Summary1->text(), QStringLiteral("1/2 ケース合格、3/4 点"));
  }

  void badAssignmentFileOpensNothing_data() {
    QTest::addColumn<QByteArray>("content");
    // The path is followed by the position, as :line:, and for checks the assignment makes itself
    // by :line:column: and the message.
    QTest::addColumn<QString>("message");  // after the file name
    QTest::newRow("not TOML") << QByteArray("title = \"x\"\n[[case]\n") << QStringLiteral(":2:");
    QTest::newRow("full-width space")
        << QByteArray("title\xE3\x80\x80= \"x\"\n") << QStringLiteral(":1:");
    QTest::newRow("no case") << QByteArray("title = \"x\"\n")
                             << QStringLiteral(
                                    ":1:1: ケースがありません: [[case]] を 1 つ以上書いてください");
    QTest::newRow("unknown key") << QByteArray(
                                        "title = \"x\"\ncolour = 1\n[[case]]\nname = \"a\"\n")
                                 << QStringLiteral(":2:1: 知らないキーです: colour");
  }
  void badAssignmentFileOpensNothing() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = Path(QStringLiteral("bad.toml"));
    QVERIFY(WriteBytes(path, content));
    // A null window means nothing opened; the status line starts with the path and then the
    // error's position.
    QCOMPARE(OpenAssignment(path), nullptr);
    QVERIFY2(form->StatusText().startsWith(path + message), qPrintable(form->StatusText()));
    QVERIFY(form->findChildren<AssignmentWindow*>().isEmpty());
  }

  void missingAssignmentFileSaysWhy() {
    const QString path = Path(QStringLiteral("none.toml"));
    QCOMPARE(OpenAssignment(path), nullptr);
    QVERIFY2(form->StatusText().contains(path), qPrintable(form->StatusText()));
  }

  void checkGradesThePaneText_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("firstReason");
    QTest::addColumn<QString>("summary");
    const QString pass = QStringLiteral("合格");
    const QString fail = QStringLiteral("不合格");
    QTest::newRow("model") << QStringLiteral("model.pel") << QStringList({pass, pass, pass, pass})
                           << QString() << QStringLiteral("4/4 ケース合格");
    // wrong.pel gets 4 for 2 + 3, which fits adding A to itself; 7 + 7 still passes.
    QTest::newRow("wrong") << QStringLiteral("wrong.pel") << QStringList({fail, fail, pass, fail})
                           << QStringLiteral("Sum は 4、期待値は 5")
                           << QStringLiteral("1/4 ケース合格");
  }
  void checkGradesThePaneText() {
    QFETCH(QString, program);
    QFETCH(QStringList, results);
    QFETCH(QString, firstReason);
    QFETCH(QString, summary);
    AssignmentWindow* window = Checked(program.toUtf8().constData());
    QVERIFY(window != nullptr);
    QCOMPARE(Column(*window, CaseColumn::Result), results);
    QCOMPARE(CellText(*window, 0, CaseColumn::Reason), firstReason);
    QCOMPARE(window->Summary1->text(), summary);
  }

  void f5ChecksFromEitherWindow_data() {
    QTest::addColumn<bool>("inAssignmentWindow");
    QTest::newRow("main window") << false;
    QTest::newRow("課題 window") << true;
  }
  void f5ChecksFromEitherWindow() {
    QFETCH(bool, inAssignmentWindow);
    AssignmentWindow* window = OpenAssignment(Example("assignment.toml"));
    QVERIFY(window != nullptr);
    Open(Example("model.pel"));
    // The cast gives both branches the same QWidget* type.
    QWidget* target = inAssignmentWindow ? static_cast<QWidget*>(window) : form.get();
    target->activateWindow();
    // A key click goes to the active window, so the test waits until activation has taken effect.
    QVERIFY(QTest::qWaitForWindowActive(target));
    QTest::keyClick(target, Qt::Key_F5);
    QCOMPARE(window->Summary1->text(), QStringLiteral("4/4 ケース合格"));
  }

  void checkLeavesTheMainWindowAsItWas() {
    AssignmentWindow* window = OpenAssignment(Example("assignment.toml"));
    QVERIFY(window != nullptr);
    Open(Example("wrong.pel"));
    // Assembling, stepping twice and selecting from 3 to 7 in the pane give a snapshot with a
    // machine, history and selection that the check must leave alone.
    Click(form->Button4);
    Click(form->Button2);
    Click(form->Button2);
    QTextCursor cursor = form->Memo2->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    form->Memo2->setTextCursor(cursor);
    const MainWindowState before = StateOf(*form);
    Click(window->CheckButton1);
    QCOMPARE(window->Summary1->text(), QStringLiteral("1/4 ケース合格"));
    QVERIFY(StateOf(*form) == before);
  }

  // The assembler's message with the line it names, which a click selects
  // in the source pane; no case of it can be loaded.
  void checkShowsTheAssemblyErrorAndItsLine() {
    AssignmentWindow* window = OpenAssignment(Example("assignment.toml"));
    QVERIFY(window != nullptr);
    // Label C is never defined, so assembly fails on the second line.
    form->Memo2->setPlainText(QStringLiteral("load A\nadd C\nstore Sum\nstop\nA 0\nB 0\nSum 0"));
    const MainWindowState before = StateOf(*form);
    Click(window->CheckButton1);
    QVERIFY(StateOf(*form) == before);  // no line marked, no cursor moved
    QCOMPARE(Column(*window, CaseColumn::Result), QStringList(4, QStringLiteral("不合格")));
    QCOMPARE(window->Summary1->text(), QStringLiteral("0/4 ケース合格"));
    // No row can be loaded while the program does not assemble, whichever row is selected.
    for (int row = 0; row < 4; ++row) {
      window->Cases1->selectRow(row);
      QVERIFY(!window->LoadButton1->isEnabled());
    }
    // Assembling in the main window puts the same message in its status line; the problem text
    // must be that message and then the failing line's text.
    Click(form->Button4);
    QVERIFY(!form->StatusText().isEmpty());
    QCOMPARE(window->Problem1->text(),
             QStringLiteral("アセンブルエラー: ") + form->StatusText() + QStringLiteral("\nadd C"));
    QVERIFY(CellText(*window, 0, CaseColumn::Reason).contains(form->StatusText()));
    form->Memo2->moveCursor(QTextCursor::End);
    QVERIFY(window->Problem1->isVisible() && window->Problem1->isEnabled());
    Click(window->Problem1);
    QCOMPARE(form->Memo2->textCursor().blockNumber(), 1);
    QCOMPARE(form->Memo2->textCursor().selectedText(), QStringLiteral("add C"));
  }

  void checkOfAnEmptyPaneSaysSo() {
    AssignmentWindow* window = OpenAssignment(Example("assignment.toml"));
    QVERIFY(window != nullptr);
    // A pane of only blanks counts as an empty file.
    form->Memo2->setPlainText(QStringLiteral("  \n"));
    Click(window->CheckButton1);
    QCOMPARE(window->Summary1->text(), QStringLiteral("0/4 ケース合格"));
    QCOMPARE(window->Problem1->text(), QStringLiteral("ファイルが空です"));
    QVERIFY(!window->Problem1->isEnabled());  // it names no line
    QCOMPARE(Column(*window, CaseColumn::Reason),
             QStringList(4, QStringLiteral("ファイルが空です")));
  }

  // A case's reasons stand one a line.
  void reasonsStandOneALine() {
    AssignmentWindow* window = Checked("wrong.pel");
    QVERIFY(window != nullptr);
    QCOMPARE(CellText(*window, 1, CaseColumn::Reason),
             QStringLiteral("Sum は -16、期待値は -3\nアキュムレータは -16、期待値は -3"));
  }

  void loadButtonFollowsTheSelectedRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("failed") << 0 << true;
    QTest::newRow("passed") << 2 << false;
  }
  void loadButtonFollowsTheSelectedRow() {
    QFETCH(int, row);
    QFETCH(bool, enabled);
    AssignmentWindow* window = Checked("wrong.pel");
    QVERIFY(window != nullptr);
    window->Cases1->selectRow(row);
    QCOMPARE(window->LoadButton1->isEnabled(), enabled);
  }

  void loadedCaseStepsBackToTheAssembledProgram() {
    AssignmentWindow* window = Checked("wrong.pel");
    QVERIFY(window != nullptr);
    Click(form->Button4);
    const MainWindowState assembled = StateOf(*form);
    Click(form->Button2);  // a step that loading clears with step back

    window->Cases1->selectRow(1);  // 負の数: A = -8, B = 5
    Click(window->LoadButton1);
    QCOMPARE(form->StatusText(), QStringLiteral("ケース「負の数」を読み込みました"));
    // The case writes A and B into words 4 and 5 of the assembled program. The memory view shows
    // the new value, and the history then holds one entry.
    QCOMPARE(form->Machine().Memory()[4], -8);
    QCOMPARE(form->Machine().Memory()[5], 5);
    QCOMPARE(form->Edit2->text(), Word(0));
    QCOMPARE(ViewRow(*form, 4), Row(4, -8));
    QCOMPARE(form->History().Size(), std::size_t{1});

    Click(form->Button1);
    // Word 6 becomes -16, which is A + A with A = -8.
    QCOMPARE(form->Machine().Memory()[6], -16);  // A + A, the fault the case shows

    // The first step back undoes the run and the second the load. That returns to the state right
    // after assembly, not the state after the step taken before loading.
    form->StepBack1Click();
    form->StepBack1Click();
    QVERIFY(StateOf(*form) == assembled);
  }

  void doubleClickLoadsAFailedCase() {
    AssignmentWindow* window = Checked("wrong.pel");
    QVERIFY(window != nullptr);
    window->Cases1->selectRow(3);
    // The signal is emitted directly in place of a double click with the mouse.
    emit window->Cases1->cellDoubleClicked(3, 0);
    QCOMPARE(form->StatusText(), QStringLiteral("ケース「32 ビットで折り返す」を読み込みました"));
    // A is written as the full 32-bit value.
    QCOMPARE(form->Machine().Memory()[4], 2147483647);
  }

  void missingLabelLoadsNothing() {
    AssignmentWindow* window = Checked("wrong.pel");
    QVERIFY(window != nullptr);
    QVERIFY(!CellText(*window, 0, CaseColumn::Reason).isEmpty());
    // The student renames a word after checking.
    form->Memo2->setPlainText(
        form->Memo2->toPlainText().replace(QStringLiteral("Sum"), QStringLiteral("Total")));
    const MainWindowState before = StateOf(*form);
    window->Cases1->selectRow(0);
    Click(window->LoadButton1);
    QCOMPARE(form->StatusText(),
             QStringLiteral("ケース「2 + 3」を読み込めません: ラベル Sum がありません"));
    MainWindowState after = StateOf(*form);
    // Only the status line, Texts[3], may differ from before.
    after.Texts[3] = before.Texts[3];
    QVERIFY(after == before);
  }

  void loadOfAProgramThatDoesNotAssembleShowsItsError() {
    AssignmentWindow* window = Checked("wrong.pel");
    QVERIFY(window != nullptr);
    // add C makes assembly fail. Loading then shows the assembly error and leaves nothing to step
    // back to, and assembling again changes nothing further.
    form->Memo2->setPlainText(
        form->Memo2->toPlainText().replace(QStringLiteral("add A"), QStringLiteral("add C")));
    window->Cases1->selectRow(0);
    Click(window->LoadButton1);
    const MainWindowState loaded = StateOf(*form);
    QVERIFY(!form->StatusText().isEmpty());
    QVERIFY(!form->History().CanStepBack());
    Click(form->Button4);
    QVERIFY(StateOf(*form) == loaded);  // exactly what アセンブル leaves
  }

  void reopeningReplacesTheWindow() {
    QVERIFY(OpenAssignment(Example("assignment.toml")) != nullptr);
    QVERIFY(OpenAssignment(kExamples + QStringLiteral("/max/assignment.toml")) != nullptr);
    // After reopening, only one assignment window remains a child of the main window.
    QCOMPARE(form->findChildren<AssignmentWindow*>().size(), 1);
  }

  // The window and pelmora-run give every case of every exercise the same
  // result and reasons.
  void everyExerciseAgreesWithPelmoraRun() {
    // Every exercise subfolder is tried, and one without an assignment.toml is skipped.
    const QStringList exercises = QDir(kExamples).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY(!exercises.isEmpty());
    for (const QString& exercise : exercises) {
      const QString folder = kExamples + QLatin1Char('/') + exercise;
      const QString assignment = folder + QStringLiteral("/assignment.toml");
      if (!QFile::exists(assignment)) continue;
      // Both programs are graded, so passing and failing reasons are compared.
      for (const QString& program : {QStringLiteral("model.pel"), QStringLiteral("wrong.pel")}) {
        const QString where = exercise + QLatin1Char('/') + program;
        const QJsonArray expected =
            GradedByPelmoraRun(assignment, folder + QLatin1Char('/') + program)
                .value(QStringLiteral("results"))
                .toArray();
        QVERIFY2(!expected.isEmpty(), qPrintable(where));
        AssignmentWindow* window = OpenAssignment(assignment);
        QVERIFY2(window != nullptr, qPrintable(where));
        Open(folder + QLatin1Char('/') + program);
        // Check1Click is called directly, with no window activation or key click.
        window->Check1Click();
        QCOMPARE(window->Cases1->rowCount(), expected.size());
        for (int row = 0; row < expected.size(); ++row) {
          const QJsonObject result = expected[row].toObject();
          const QString context =
              where + QStringLiteral(": ") + CellText(*window, row, CaseColumn::Case);
          QCOMPARE(CellText(*window, row, CaseColumn::Case),
                   result.value(QStringLiteral("name")).toString());
          // A row reads 合格 exactly when pelmora-run's pass is true.
          QVERIFY2((CellText(*window, row, CaseColumn::Result) == QStringLiteral("合格")) ==
                       result.value(QStringLiteral("pass")).toBool(),
                   qPrintable(context));
          // The window's reasons one a line are pelmora-run's, which "; " joins.
          const QString reason = result.value(QStringLiteral("reason")).toString();
          QVERIFY2(CellText(*window, row, CaseColumn::Reason)
                           .split(QLatin1Char('\n'))
                           .join(QStringLiteral("; ")) == reason,
                   qPrintable(context));
        }
      }
    }
  }
};

// QTEST_MAIN makes the application and runs each private slot as a test, with init before and
// cleanup after each one.
QTEST_MAIN(AssignmentWindowTest)
#include "assignment_window_test.moc"
