// The window's control texts against the core's table, by Qt object name:
// each entry the window has is on its control, and no control of a form
// shows a caption that the table does not give it.
#include "core/texts/control_texts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <queue>

#include "core/texts/assignment_window_texts.h"
#include "core/texts/instruction_list_texts.h"
#include "gui/UVersion.h"
#include "gui/assignment_window.h"
#include "gui/cycle_view.h"
#include "gui/instruction_list.h"
#include "gui/pane_text.h"
#include "main_window_driver.h"

using namespace pelmora::gui_test;
using pelmora::gui::ToQString;

namespace {

// Builds the QString from the view's pointer and length, so the view need not end in a NUL; each
// byte becomes one character.
QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The objects of one form, without those of the windows and dialogs it owns;
// its menus are its own.
QList<QObject*> ObjectsOfForm(QObject* form) {
  // A breadth-first walk over children. The form itself is never added to the list, so a caption
  // on the form is checked through its window title instead.
  QList<QObject*> found;
  std::queue<QObject*> next;
  next.push(form);
  while (!next.empty()) {
    QObject* object = next.front();
    next.pop();
    for (QObject* child : object->children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      // A child widget that is its own window is neither listed nor entered, so dialogs the form
      // owns add nothing. A QMenu is also a window, but it is kept and walked, so its actions
      // count as the form's.
      if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) continue;
      found.append(child);
      next.push(child);
    }
  }
  return found;
}

// The caption a control shows; null when it shows none.
QString ShownCaption(QObject* object) {
  // Any other kind of object gives a null string. The caption test treats that as empty and skips
  // the object.
  if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
  if (auto* menu = qobject_cast<QMenu*>(object)) return menu->title();
  if (auto* action = qobject_cast<QAction*>(object)) return action->text();
  return QString();
}

}  // namespace

class ControlTextsTest : public QObject {
  Q_OBJECT

 private slots:
  // Every test starts from a new window with an assignment opened, so Form() can return
  // AssignmentWindow1 and the cases table exists. The dialog's answer is queued before the click
  // that shows the dialog.
  void init() {
    form = ShowWindow();
    QVERIFY(form);
    // The 課題 window, which an assignment opens.
    form->AssignmentDialog1->AnswerNextWith(QStringLiteral(PELMORA_ASSIGNMENT));
    form->OpenAssignment1Click();
    QVERIFY(form->AssignmentWindow1);
  }
  // Drops the window after each test so that the next init builds a fresh one.
  void cleanup() { form.reset(); }

  void controlsShowTheTableTexts();
  void everyCaptionComesFromTheTable();
  void instructionListShowsItsHeadings();
  void casesTableShowsItsHeadings();

 private:
  // Maps a table form name to its object and returns null for a name it does not know. The first
  // test reports that case with the entry's full name.
  QObject* Form(std::string_view name) const {
    if (name == "Form1") return form.get();
    if (name == "Form2") return form->Form2;
    if (name == "FormInstructions") return form->FormInstructions;
    if (name == "CycleView1") return form->CycleView1;
    if (name == "AssignmentWindow1") return form->AssignmentWindow1;
    return nullptr;
  }

  std::unique_ptr<TForm1> form;
};

void ControlTextsTest::controlsShowTheTableTexts() {
  // Entries shown on a page are skipped. An entry with an empty Name stands for the form itself
  // and checks its window title. Any other entry must match exactly one object of its form by
  // object name: with none or with two, it would be unclear which control the text belongs to.
  for (const pelmora::ControlTexts& texts : pelmora::AllControlTexts()) {
    if (texts.Shown == pelmora::ShownIn::Page) continue;
    const QString name = Latin1(texts.Form) + QLatin1Char('.') + Latin1(texts.Name);
    QObject* root = Form(texts.Form);
    QVERIFY2(root, qPrintable(name));
    if (texts.Name.empty()) {
      // The 課題 window's caption is the assignment's title, after 課題 - where
      // the title does not begin with it.
      const QString title = static_cast<QWidget*>(root)->windowTitle();
      if (texts.Form == "AssignmentWindow1") {
        QVERIFY2(title.startsWith(ToQString(texts.Caption)), qPrintable(title));
        // Here the table gives only the title's leading text. The whole title must equal the
        // caption the view builds for the assignment.
        QCOMPARE(title, ToQString(form->AssignmentWindow1->View().Caption()));
      } else {
        QCOMPARE(title, ToQString(texts.Caption));
      }
      continue;
    }
    QList<QObject*> named;
    for (QObject* object : ObjectsOfForm(root)) {
      if (object->objectName() == Latin1(texts.Name)) named.append(object);
    }
    QVERIFY2(named.size() == 1, qPrintable(name));
    QObject* control = named.front();
    // Empty fields in an entry are not checked, so an entry may give a caption, an accessible
    // name, or both.
    if (!texts.Caption.empty()) QCOMPARE(ShownCaption(control), ToQString(texts.Caption));
    if (!texts.AccessibleName.empty()) {
      // The query can give null for an object that has no accessible interface. The test fails on
      // that, naming the entry, before it reads the name.
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
      QVERIFY2(accessible, qPrintable(name));
      QCOMPARE(accessible->text(QAccessible::Name), ToQString(texts.AccessibleName));
    }
    // Every action must carry the table's shortcut, parsed in portable form. An empty
    // WindowShortcut parses to an empty sequence, so it demands that the action has no shortcut.
    if (auto* action = qobject_cast<QAction*>(control)) {
      QCOMPARE(action->shortcut(),
               QKeySequence(Latin1(texts.WindowShortcut), QKeySequence::PortableText));
    }
  }
}

// The reverse check. Each named object with a non-empty caption must have a table entry that gives
// that same caption. Unnamed objects are skipped, and so are the three texts the views write while
// running.
void ControlTextsTest::everyCaptionComesFromTheTable() {
  // Texts that the views write as they go: the phase's sentence, and the
  // assignment's title and the summary of its check.
  const QList<const QObject*> written = {form->CycleView1->Sentence1,
                                         form->AssignmentWindow1->Title1,
                                         form->AssignmentWindow1->Summary1};
  for (const char* formName :
       {"Form1", "Form2", "FormInstructions", "CycleView1", "AssignmentWindow1"}) {
    for (QObject* object : ObjectsOfForm(Form(formName))) {
      const QString caption = ShownCaption(object);
      if (caption.isEmpty() || object->objectName().isEmpty() || written.contains(object)) {
        continue;
      }
      const std::string name = object->objectName().toStdString();
      QString given;
      // A name absent from the table surfaces as std::out_of_range. QFAIL then ends the test
      // naming form.object, so an empty given is never compared.
      try {
        given = ToQString(pelmora::ControlTextsOf(formName, name).Caption);
      } catch (const std::out_of_range&) {
        QFAIL(qPrintable(QStringLiteral("%1.%2 is not in the table").arg(formName, name.c_str())));
      }
      QCOMPARE(caption, given);
    }
  }
}

// The header count must equal the view's column list. Each header's text is the heading indexed by
// that column's enum value, so the order follows Columns() and not the enum.
void ControlTextsTest::casesTableShowsItsHeadings() {
  const QTableWidget* cases = form->AssignmentWindow1->Cases1;
  const std::vector<pelmora::CaseColumn>& columns = form->AssignmentWindow1->View().Columns();
  QCOMPARE(cases->columnCount(), static_cast<int>(columns.size()));
  for (int column = 0; column < cases->columnCount(); ++column) {
    QCOMPARE(cases->horizontalHeaderItem(column)->text(),
             ToQString(pelmora::kCaseTableHeadings[static_cast<std::size_t>(columns[column])]));
  }
}

void ControlTextsTest::instructionListShowsItsHeadings() {
  const pelmora::InstructionListTexts& texts = pelmora::kInstructionListTexts;
  // The whole list is one text in a browser, so each heading only has to occur somewhere in it as
  // a substring. OperationColumns[0] is not among the checked texts.
  const QString shown = form->FormInstructions->Text->toPlainText();
  for (const std::u16string_view heading :
       {texts.OperationsHeading, texts.DataLinesHeading, texts.LabelsHeading, texts.ExampleHeading,
        texts.NotesHeading, texts.OperationColumns[1], texts.OperationColumns[2],
        texts.OperationColumns[3]}) {
    QVERIFY2(shown.contains(ToQString(heading)), qPrintable(ToQString(heading)));
  }
}

QTEST_MAIN(ControlTextsTest)
#include "control_texts_test.moc"
