// The three helper windows on a school laptop's screen: run on Qt's offscreen
// screen of the size its configuration file gives (1366×768, 1280×1024).
// With the main window where it starts, all three open in any order wholly
// on the screen, none covers another's buttons or the main window's, and
// screen readers hear each as a dialog with its caption.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <array>
#include <vector>

#include "gui/assignment_window.h"
#include "gui/cycle_view.h"
#include "gui/instruction_list.h"
#include "main_window_driver.h"

using namespace pelmora::gui_test;

namespace {

enum Helper { kCycle, kAssignment, kInstructions };

// A widget's rectangle in global screen coordinates, so it can be compared with a top-level
// window's frameGeometry, which is also global.
QRect OnScreen(const QWidget* widget) {
  return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// Only visible buttons are collected, so a hidden button lying under another window never counts
// as covered.
QList<QPushButton*> ButtonsOf(const QWidget* window) {
  QList<QPushButton*> buttons;
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button->isVisible()) buttons.append(button);
  }
  return buttons;
}

}  // namespace

// Registers std::vector<int> with Qt's meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(std::vector<int>)

class HelperWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    form = ShowWindow();
    QVERIFY(form);
  }
  void cleanup() { form.reset(); }

  void allThreeOpenOnTheScreenWithEveryButtonClear_data() {
    QTest::addColumn<std::vector<int>>("order");
    // next_permutation reaches every ordering only when it starts from ascending order; kCycle,
    // kAssignment, kInstructions are 0, 1, 2, so the loop adds six rows, the first named "cycle
    // assignment instructions".
    std::array<int, 3> order{kCycle, kAssignment, kInstructions};
    do {
      // Indexed by the enum's values, so this order must match Helper's.
      const char* names[] = {"cycle", "assignment", "instructions"};
      const QByteArray row =
          QByteArray(names[order[0]]) + ' ' + names[order[1]] + ' ' + names[order[2]];
      QTest::newRow(row.constData()) << std::vector<int>(order.begin(), order.end());
    } while (std::next_permutation(order.begin(), order.end()));
  }

  void allThreeOpenOnTheScreenWithEveryButtonClear() {
    QFETCH(std::vector<int>, order);
    // Wholly on screen means inside the available geometry, which leaves out any space the
    // platform keeps for itself.
    const QRect screen = form->screen()->availableGeometry();
    QVERIFY2(screen.width() >= 1280 && screen.width() <= 1366,
             "the screen comes from the test's configuration file");
    std::vector<QWidget*> open;
    for (const int helper : order) {
      // Each row opens the helpers in its own order, so placement is checked after every possible
      // sequence of openings.
      QWidget* window = Open(helper);
      QVERIFY(window != nullptr);
      QVERIFY(QTest::qWaitForWindowExposed(window));
      open.push_back(window);
    }
    QList<QPushButton*> mainButtons = {form->Button1, form->Button2, form->Button3, form->Button4,
                                       form->Button6};
    for (const QWidget* window : open) {
      const QString name = window->objectName();
      // frameGeometry includes the window's frame, so the title bar must lie on screen too.
      QVERIFY2(screen.contains(window->frameGeometry()), qPrintable(name));
      QVERIFY2(
          window->width() >= window->minimumWidth() && window->height() >= window->minimumHeight(),
          qPrintable(name));
      // Each window is checked against the visible buttons of every other open helper; the outer
      // loop covers both directions of each pair.
      for (const QWidget* other : open) {
        if (other == window) continue;
        for (const QPushButton* button : ButtonsOf(other)) {
          QVERIFY2(!window->frameGeometry().intersects(OnScreen(button)),
                   qPrintable(name + QStringLiteral(" covers ") + other->objectName() +
                              QLatin1Char('.') + button->objectName()));
        }
      }
      for (const QPushButton* button : mainButtons) {
        QVERIFY2(!window->frameGeometry().intersects(OnScreen(button)),
                 qPrintable(name + QStringLiteral(" covers ") + button->objectName()));
      }
    }
    // Every helper's buttons take their clicks.
    Click(form->Button4);
    Click(form->CycleView1->PhaseButton1);
    // PhaseButton1 moves the cycle view to phase index 1.
    QCOMPARE(form->CycleView1->PhaseIndex(), std::size_t{1});
    Click(form->CycleView1->InstructionButton1);
    // InstructionButton1 leaves Word(1) in Edit2, the program counter field.
    QCOMPARE(form->Edit2->text(), Word(1));
    Click(form->AssignmentWindow1->CheckButton1);
    QVERIFY(!form->AssignmentWindow1->Summary1->text().isEmpty());
    Click(form->FormInstructions->OkButton);
    QVERIFY(!form->FormInstructions->isVisible());
  }

  // A window manager shows a dialog's caption; a screen reader hears each
  // helper as a dialog by that name.
  void helpersAreDialogsWithTheirCaptions() {
    // Windows opened in earlier passes stay open; each is queried right after it opens.
    for (const int helper : {kCycle, kAssignment, kInstructions}) {
      QWidget* window = Open(helper);
      QVERIFY(window != nullptr);
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
      QVERIFY(accessible != nullptr);
      QCOMPARE(accessible->role(), QAccessible::Dialog);
      // The accessible name must equal the window title, and the title must not be empty, so no
      // helper is announced without a name.
      QCOMPARE(accessible->text(QAccessible::Name), window->windowTitle());
      QVERIFY(!window->windowTitle().isEmpty());
    }
  }

 private:
  // Fires the helper's menu action or click handler and returns the window it shows; the default
  // branch serves kInstructions and any other value.
  QWidget* Open(int helper) {
    switch (helper) {
      case kCycle:
        form->Cycle1->trigger();
        return form->CycleView1;
      case kAssignment:
        // The answer is set up before OpenAssignment1Click, so it is in place when that handler
        // opens the dialog.
        form->AssignmentDialog1->AnswerNextWith(QStringLiteral(PELMORA_ASSIGNMENT));
        form->OpenAssignment1Click();
        return form->AssignmentWindow1;
      default:
        form->Instructions1->trigger();
        return form->FormInstructions;
    }
  }

  std::unique_ptr<TForm1> form;
};

QTEST_MAIN(HelperWindowsTest)
#include "helper_windows_test.moc"
