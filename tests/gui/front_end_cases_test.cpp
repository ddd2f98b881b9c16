// The commands that the window and the page both show, from the table of
// cases they share (tests/cases/front_end_cases.json): each case driven
// through the window's controls, every text it must show compared.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "gui/assignment_window.h"
#include "gui/cycle_view.h"
#include "main_window_driver.h"

using namespace pelmora::gui_test;
using pelmora::CaseColumn;

namespace {

// Reads the shared case table from the path given by the PELMORA_CASES macro. A file that won't
// open, or JSON that isn't an object, gives an empty object, so the QVERIFY(!cases.isEmpty())
// check in init fails instead of every loop running zero times.
QJsonObject Cases() {
  QFile file(QStringLiteral(PELMORA_CASES));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// A missing or non-array value gives an empty list, and entries that are not strings become empty
// strings. The result is joined with newlines to form the source pane's text.
QStringList Lines(const QJsonValue& program) {
  QStringList lines;
  for (const QJsonValue& line : program.toArray()) lines.append(line.toString());
  return lines;
}

// A missing key or a non-string value reads as an empty string, so an absent expectation only
// matches a control that shows nothing.
QString Text(const QJsonObject& object, const char* key) {
  return object.value(QLatin1String(key)).toString();
}

}  // namespace

class FrontEndCasesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt calls this before each test, and the case loops call it again at the start of each case.
  // Replacing form destroys the previous window, so every case starts from a freshly shown one.
  void init() {
    form = ShowWindow();
    QVERIFY(form);
    QVERIFY(!cases.isEmpty());
  }
  void cleanup() { form.reset(); }

  void programCounterField();
  void patchField();
  void assignmentRows();
  void cyclePhases();

 private:
  // The program in the source pane, assembled.
  void Assemble(const QJsonValue& program) {
    // A null program leaves the pane's current text as it is, so only Button4 is clicked and
    // whatever is already shown gets assembled.
    if (!program.isNull()) form->Memo2->setPlainText(Lines(program).join(QLatin1Char('\n')));
    Click(form->Button4);
  }

  // Loaded once when the test object is built, then shared read-only by all four tests.
  QJsonObject cases = Cases();
  std::unique_ptr<TForm1> form;
};

// For each case, the field text is typed into Edit2 and its tooltip is read at point (5,5). Then
// Button1 is clicked for the "start" command and Button2 for any other command, and the three
// resulting texts are compared. The case name labels any failure.
void FrontEndCasesTest::programCounterField() {
  for (const QJsonValue& value : cases.value(QStringLiteral("programCounter")).toArray()) {
    const QJsonObject c = value.toObject();
    const QJsonObject expect = c.value(QStringLiteral("expect")).toObject();
    init();
    Assemble(QJsonValue::Null);
    TypeInto(form->Edit2, Text(c, "field"));
    QCOMPARE(form->ToolTipAt(form->Edit2, {5, 5}), Text(expect, "tip"));
    Click(Text(c, "command") == QLatin1String("start") ? form->Button1 : form->Button2);
    const QString name = Text(c, "name");
    QVERIFY2(form->Edit2->text() == Text(expect, "programCounter"), qPrintable(name));
    QVERIFY2(form->Edit1->text() == Text(expect, "accumulator"), qPrintable(name));
    QVERIFY2(form->StatusText() == Text(expect, "status"), qPrintable(name));
  }
}

// The field typed into Edit3 must still be there after Button6 is clicked.
void FrontEndCasesTest::patchField() {
  for (const QJsonValue& value : cases.value(QStringLiteral("patch")).toArray()) {
    const QJsonObject c = value.toObject();
    const QJsonObject expect = c.value(QStringLiteral("expect")).toObject();
    const QString name = Text(c, "name");
    init();
    Assemble(QJsonValue::Null);
    TypeInto(form->Edit3, Text(c, "field"));
    Click(form->Button6);
    QVERIFY2(form->StatusText() == Text(expect, "status"), qPrintable(name));
    QVERIFY2(form->Edit3->text() == Text(c, "field"), qPrintable(name));
    // The row is skipped only when address is JSON null. A missing key is undefined rather than
    // null, so toInt gives 0 and row 0 is compared.
    if (!expect.value(QStringLiteral("address")).isNull()) {
      const int address = expect.value(QStringLiteral("address")).toInt();
      QVERIFY2(ViewRow(*form, address) == Text(expect, "row"), qPrintable(name));
    }
  }
}

void FrontEndCasesTest::assignmentRows() {
  // One folder serves every case: each case truncates and rewrites the same assignment.toml, then
  // hands that path to the dialog before the open command runs.
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  for (const QJsonValue& value : cases.value(QStringLiteral("assignmentRows")).toArray()) {
    const QJsonObject c = value.toObject();
    const QString name = Text(c, "name");
    init();
    const QString path = folder.filePath(QStringLiteral("assignment.toml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Text(c, "assignment").toUtf8());
    file.close();
    form->AssignmentDialog1->AnswerNextWith(path);
    form->OpenAssignment1Click();
    pelmora::gui::AssignmentWindow* window = form->AssignmentWindow1;
    QVERIFY2(window != nullptr, qPrintable(name));
    // The program is placed in the source pane after the assignment opens, so the check below runs
    // against it.
    form->Memo2->setPlainText(Lines(c.value(QStringLiteral("program"))).join(QLatin1Char('\n')));

    const QJsonObject before = c.value(QStringLiteral("before")).toObject();
    QCOMPARE(window->windowTitle(), Text(before, "caption"));
    QStringList headings;
    for (int k = 0; k < window->Cases1->columnCount(); ++k) {
      headings.append(window->Cases1->horizontalHeaderItem(k)->text());
    }
    QCOMPARE(headings, Lines(before.value(QStringLiteral("headings"))));
    const QJsonArray rowsBefore = before.value(QStringLiteral("rows")).toArray();
    QCOMPARE(window->Cases1->rowCount(), rowsBefore.size());
    // Maps a logical column to its table index through ColumnOf. A negative index, meaning the
    // column isn't shown, yields empty text, so expectations for hidden columns must be empty.
    const auto cell = [&](int row, CaseColumn column) {
      const int k = window->ColumnOf(column);
      return k < 0 ? QString() : window->Cases1->item(row, k)->text();
    };
    for (int row = 0; row < rowsBefore.size(); ++row) {
      const QJsonObject shown = rowsBefore[row].toObject();
      QCOMPARE(cell(row, CaseColumn::Case), Text(shown, "name"));
      QCOMPARE(cell(row, CaseColumn::Sets), Text(shown, "sets"));
      QCOMPARE(cell(row, CaseColumn::Expects), Text(shown, "expects"));
      QCOMPARE(cell(row, CaseColumn::Points), Text(shown, "points"));
      // Tooltips are checked only where the case lists one, and always on column 0.
      if (shown.contains(QStringLiteral("toolTip"))) {
        QCOMPARE(window->Cases1->item(row, 0)->toolTip(), Text(shown, "toolTip"));
      }
    }

    Click(window->CheckButton1);
    const QJsonObject after = c.value(QStringLiteral("after")).toObject();
    QCOMPARE(window->Summary1->text(), Text(after, "summary"));
    QCOMPARE(window->Problem1->text(), Text(after, "problem"));
    QCOMPARE(window->Problem1->isVisible(), !Text(after, "problem").isEmpty());
    const QJsonArray rowsAfter = after.value(QStringLiteral("rows")).toArray();
    for (int row = 0; row < rowsAfter.size(); ++row) {
      const QJsonObject shown = rowsAfter[row].toObject();
      QCOMPARE(cell(row, CaseColumn::Result), Text(shown, "result"));
      QCOMPARE(cell(row, CaseColumn::Reason), Text(shown, "reason"));
      // Each row is selected in turn because LoadButton1's enabled state follows the current
      // selection.
      window->Cases1->selectRow(row);
      QCOMPARE(window->LoadButton1->isEnabled(), shown.value(QStringLiteral("canLoad")).toBool());
    }
    // A null problemLine means Problem1 must be disabled. Otherwise clicking it must move the
    // source cursor to that zero-based block number.
    const QJsonValue line = after.value(QStringLiteral("problemLine"));
    QCOMPARE(window->Problem1->isEnabled(), !line.isNull());
    if (!line.isNull()) {
      Click(window->Problem1);
      QCOMPARE(form->Memo2->textCursor().blockNumber(), line.toInt());
    }
  }
}

void FrontEndCasesTest::cyclePhases() {
  for (const QJsonValue& value : cases.value(QStringLiteral("cyclePhases")).toArray()) {
    const QJsonObject c = value.toObject();
    const QString name = Text(c, "name");
    init();
    Assemble(c.value(QStringLiteral("program")));
    // The steps are taken with Button2 before the cycle view opens. A field given afterwards
    // overwrites the program counter that the stepping produced.
    for (int k = 0; k < c.value(QStringLiteral("steps")).toInt(); ++k) Click(form->Button2);
    if (!c.value(QStringLiteral("field")).isNull()) TypeInto(form->Edit2, Text(c, "field"));
    form->Cycle1->trigger();
    pelmora::gui::CycleView* view = form->CycleView1;
    QVERIFY(QTest::qWaitForWindowExposed(view));
    const QJsonArray phases = c.value(QStringLiteral("phases")).toArray();
    // The phase counts must match first. Each phase's heading, sentence and ALU box value,
    // converted from UTF-16, are then compared before PhaseButton1 advances to the next phase.
    QCOMPARE(view->Phases().Phases.size(), static_cast<std::size_t>(phases.size()));
    for (const QJsonValue& phase : phases) {
      const QJsonObject shown = phase.toObject();
      QVERIFY2(view->Phase1->text() == Text(shown, "heading"), qPrintable(name));
      QVERIFY2(view->Sentence1->text() == Text(shown, "sentence"), qPrintable(name));
      const pelmora::CycleBox& alu = view->Canvas1->Picture()->Box(pelmora::CycleBoxId::Alu);
      QVERIFY2(QString::fromStdU16String(alu.Value) == Text(shown, "alu"), qPrintable(name));
      Click(view->PhaseButton1);
    }
    // After the last phase, the main window's program counter and accumulator must show the values
    // the cycle left behind.
    const QJsonObject after = c.value(QStringLiteral("after")).toObject();
    QVERIFY2(form->Edit2->text() == Text(after, "programCounter"), qPrintable(name));
    QVERIFY2(form->Edit1->text() == Text(after, "accumulator"), qPrintable(name));
  }
}

QTEST_MAIN(FrontEndCasesTest)
#include "front_end_cases_test.moc"
