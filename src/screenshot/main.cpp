// Shows the main window, puts it in one of its scenes and saves a picture of
// it to the file named by the first argument. Scenes: "run" (default), the
// sample program assembled and run; "marks", assembled and stepped four
// times, so that the next instruction is marked; "error", an assembly error
// on a mistyped label; "instructions", the instruction list alone;
// "assignment", the 課題 window after 確認 on the sum exercise's wrong
// solution; "assignment-before", the same window before 確認; "cycle", the
// 命令サイクル window on the execute phase of the sample's add, after its load
// was stepped; "width", a program with a full-width label, a full-width space,
// tabs and a wrapped row assembled to its error, with the status line's
// tooltip (on a display, the screen's pixels around the window and the
// tooltip; offscreen, the window alone); "helpers", the whole screen with the
// main window and its three helper windows open, as a window manager frames
// them.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextCursor>
#include <QThread>
#include <QToolTip>
#include <cstdio>
#include <cstring>

#include "gui/UPelmora.h"
#include "gui/assignment_window.h"
#include "gui/cycle_view.h"
#include "gui/file_dialog.h"
#include "gui/helper_windows.h"
#include "gui/instruction_list.h"

namespace {

// Sum is typed full-width where it is defined; C's value follows a
// full-width space, the first line and D's value follow tabs, and the jump
// wraps in the pane.
const QString kWidthProgram = QStringLiteral(
    "\tload A\n    add B\n    store Sum\n    jump minus Done\nDone stop\nA 5\nB 3\n"
    "C\u30007\nD\t9\n\uFF33\uFF55\uFF4D 0\n");

// The status line's tooltip, shown as a hover shows it.
QWidget* ShowStatusTip(TForm1& form) {
  auto* line = form.findChild<QLabel*>(QStringLiteral("StatusLine"));
  QToolTip::showText(line->mapToGlobal(QPoint(40, line->height() / 2)), line->toolTip(), line);
  for (int k = 0; k < 20; ++k) {
    QApplication::processEvents();
    QThread::msleep(25);
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QTipLabel") && widget->isVisible()) return widget;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr,
                 "usage: %s OUTPUT.png [run|marks|error|instructions|assignment|cycle|width]\n",
                 argv[0]);
    return 2;
  }
  const char* scene = argc == 3 ? argv[2] : "run";
  TForm1 form;
  form.show();
  QWidget* picture = &form;
  QApplication::processEvents();
  if (std::strcmp(scene, "run") == 0) {
    form.Button4->click();
    form.Button1->click();
  } else if (std::strcmp(scene, "marks") == 0) {
    form.Button4->click();
    for (int k = 0; k < 4; ++k) form.Button2->click();
  } else if (std::strcmp(scene, "error") == 0) {
    QString text = form.Memo2->toPlainText();
    text.replace(QStringLiteral("jump N"), QStringLiteral("jump L"));
    text.replace(QStringLiteral("B   5"), QStringLiteral("B   5  a data word long enough to wrap"));
    form.Memo2->setPlainText(text);
    form.Button4->click();
  } else if (std::strcmp(scene, "instructions") == 0) {
    picture = form.FormInstructions;
    picture->show();
  } else if (std::strncmp(scene, "assignment", 10) == 0 || std::strcmp(scene, "helpers") == 0) {
    // Under a window manager, the main window is framed before a helper opens.
    QElapsedTimer framed;
    framed.start();
    while (framed.elapsed() < 700) QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QString examples = QStringLiteral(PELMORA_EXAMPLES "/sum/");
    form.AssignmentDialog1->AnswerNextWith(examples + QStringLiteral("assignment.toml"));
    form.OpenAssignment1Click();
    form.OpenDialog1->AnswerNextWith(examples + QStringLiteral("wrong.pel"));
    form.Open1Click();
    if (form.AssignmentWindow1 == nullptr) {
      std::fprintf(stderr, "the assignment did not open: %s\n", qPrintable(form.StatusText()));
      return 1;
    }
    picture = form.AssignmentWindow1;
    // The window alone, at its own size, whatever the screen here.
    if (std::strcmp(scene, "helpers") != 0) {
      form.AssignmentWindow1->resize(pelmora::gui::kAssignmentWindowSize);
    }
    if (std::strcmp(scene, "assignment-before") != 0) {
      form.AssignmentWindow1->CheckButton1->click();
      form.AssignmentWindow1->Cases1->selectRow(1);
    }
    if (std::strcmp(scene, "helpers") == 0) {
      // The window manager frames each window before the next one opens, as
      // when a user opens them one after another.
      const auto settle = [] {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 700) QApplication::processEvents(QEventLoop::AllEvents, 50);
      };
      settle();
      form.Button4->click();
      form.Button2->click();
      form.Cycle1->trigger();
      settle();
      form.Instructions1->trigger();
      settle();
      const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
      return screen.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    }
  } else if (std::strcmp(scene, "cycle") == 0) {
    form.Button4->click();
    form.Button2->click();
    form.Cycle1->trigger();
    QApplication::processEvents();
    form.CycleView1->PhaseButton1->click();
    form.CycleView1->PhaseButton1->click();
    picture = form.CycleView1;
  } else if (std::strcmp(scene, "width") == 0) {
    form.Memo2->setPlainText(kWidthProgram);
    form.Button4->click();
    QApplication::processEvents();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
      const QWidget* tip = ShowStatusTip(form);
      QRect area = form.frameGeometry();
      if (tip != nullptr) area |= tip->geometry();
      const QPixmap shown =
          form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
      return shown.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    }
  } else {
    std::fprintf(stderr, "unknown scene %s\n", scene);
    return 2;
  }
  QApplication::processEvents();
  if (!picture->grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
