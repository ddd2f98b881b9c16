// The 命令サイクル window: opened beside the main window, its phases walked
// by 段階 and Space with the machine changed only by the last one, exactly
// as ステップ; commands in the main window taking it back to the fetch; the
// slow run's phases; one redraw per run; lit parts in the highlight colour.
#include "gui/cycle_view.h"

#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "main_window_driver.h"

using namespace pelmora::gui_test;
using pelmora::Cell;
using pelmora::gui::CycleView;

namespace {

// The sample program: 0 load A, 1 add B, 2 jump minus M, 3 store C, 4 stop,
// 5 load Zero, 6 subtract A, 7 jump N, 8 A = -8, 9 B = 5, 10 C = 3, 11 Zero.
struct Situation {
  QString programCounter;
  Cell accumulator;
};

// The fields, cells and rows one step must leave.
struct Shown {
  std::array<Cell, pelmora::kCellCount> cells;
  QString accumulator, programCounter, status;
  QStringList rows;
  bool operator==(const Shown&) const = default;
};

Shown ShownOf(const TForm1& form) {
  Shown shown{form.Machine().Cells, form.Edit1->text(), form.Edit2->text(), form.StatusText(), {}};
  for (int k = 0; k < TForm1::kViewRows; ++k) shown.rows.append(ViewRow(form, k));
  return shown;
}

void SetUp(TForm1& form, const Situation& situation) {
  Click(form.Button4);
  form.Machine().Accumulator() = situation.accumulator;
  TypeInto(form.Edit2, situation.programCounter);
}

// The colour drawn at a point of the view's picture.
QColor PixelAt(CycleView& view, QPoint point) {
  return view.Canvas1->grab().toImage().pixelColor(point);
}

}  // namespace

Q_DECLARE_METATYPE(Situation)

class CycleViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    form = ShowWindow();
    QVERIFY(form);
    view = form->CycleView1;
  }
  void cleanup() { form.reset(); }

  void opensBesideTheWindowWithoutBlockingIt();
  void phasesEndInExactlyOneStep_data();
  void phasesEndInExactlyOneStep();
  void spaceAndTheButtons();
  void commandsTakeTheViewBackToTheFetch_data();
  void commandsTakeTheViewBackToTheFetch();
  void slowRunPlaysEachInstructionsPhases();
  void aRunRedrawsTheViewOnceAtItsEnd();
  void litPartsTakeTheHighlightColour_data();
  void litPartsTakeTheHighlightColour();

 private:
  std::unique_ptr<TForm1> form;
  CycleView* view = nullptr;
};

void CycleViewTest::opensBesideTheWindowWithoutBlockingIt() {
  QVERIFY(form->Run1->actions().contains(form->Cycle1));
  QCOMPARE(form->Cycle1->text(), QStringLiteral("命令サイクル"));
  QVERIFY(!view->isVisible());
  form->Cycle1->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(view));
  QCOMPARE(view->windowTitle(), QStringLiteral("命令サイクル"));
  QVERIFY(!view->isModal());
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QVERIFY(form->screen()->availableGeometry().contains(view->frameGeometry()));
  // A screen reader announces it as a dialog with its caption.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
  QCOMPARE(accessible->role(), QAccessible::Dialog);
  QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("命令サイクル"));
  // The main window still takes its commands with the view open.
  Click(form->Button4);
  Click(form->Button2);
  QCOMPARE(form->Edit2->text(), Word(1));
  QCOMPARE(view->Phases().FetchAddress, Cell{1});
  QVERIFY(view->Sentence1->text().contains(QStringLiteral("1 番地")));
}

void CycleViewTest::phasesEndInExactlyOneStep_data() {
  QTest::addColumn<Situation>("situation");
  QTest::newRow("load") << Situation{QStringLiteral("0"), 0};
  QTest::newRow("add") << Situation{QStringLiteral("1"), -8};
  QTest::newRow("jump minus taken") << Situation{QStringLiteral("10"), -3};
  QTest::newRow("jump minus not taken") << Situation{QStringLiteral("10"), 3};
  QTest::newRow("store") << Situation{QStringLiteral("11"), -3};
  QTest::newRow("stop") << Situation{QStringLiteral("100"), 7};
  QTest::newRow("subtract") << Situation{QStringLiteral("110"), 0};
  QTest::newRow("jump") << Situation{QStringLiteral("111"), 0};
  QTest::newRow("code 0") << Situation{QStringLiteral("1100"), 0};
  QTest::newRow("accumulator cell") << Situation{QStringLiteral("10000000000000"), 0xC000 + 2};
  QTest::newRow("program counter cell") << Situation{QStringLiteral("10000000000001"), 0};
  QTest::newRow("no address") << Situation{QStringLiteral("1x"), 0};
}

void CycleViewTest::phasesEndInExactlyOneStep() {
  QFETCH(Situation, situation);
  auto reference = ShowWindow();
  QVERIFY(reference);
  SetUp(*reference, situation);
  Click(reference->Button2);
  const Shown stepped = ShownOf(*reference);

  form->Cycle1->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(view));
  SetUp(*form, situation);
  const Shown before = ShownOf(*form);
  const std::size_t history = form->History().Size();
  const std::size_t phases = view->Phases().Phases.size();
  QVERIFY(phases >= 1);
  for (std::size_t k = 0; k < phases; ++k) {
    QCOMPARE(view->PhaseIndex(), k);
    QCOMPARE(view->accessibleDescription(),
             view->Phase1->text() + QStringLiteral("。") + view->Sentence1->text());
    QVERIFY(view->Phase1->text().startsWith(QStringLiteral("%1/%2 ").arg(k + 1).arg(phases)));
    QCOMPARE(view->Sentence1->text(), QString::fromStdU16String(view->Phases().Phases[k].Sentence));
    QVERIFY2(ShownOf(*form) == before, "a phase before the last changed the window");
    QTest::keyClick(view->Canvas1, Qt::Key_Space);
  }
  QVERIFY2(ShownOf(*form) == stepped, "the phases did not end as one step");
  QCOMPARE(form->History().Size(), history + 1);
  // Back at the fetch of the new next instruction.
  QCOMPARE(view->PhaseIndex(), std::size_t{0});
  QCOMPARE(view->Phases().FetchAddress,
           pelmora::ReadProgramCounter(form->Edit2->text().toStdU16String()));
  form->StepBack1->trigger();
  QVERIFY2(ShownOf(*form) == before, "step back did not take the whole step back");
}

void CycleViewTest::spaceAndTheButtons() {
  form->Cycle1->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(view));
  Click(form->Button4);
  QCOMPARE(view->PhaseButton1->text(), QStringLiteral("段階"));
  QCOMPARE(view->InstructionButton1->text(), QStringLiteral("命令"));
  Click(view->PhaseButton1);
  QCOMPARE(view->PhaseIndex(), std::size_t{1});
  // Space moves one phase wherever the focus is in the view, a button too.
  view->InstructionButton1->setFocus();
  QTest::keyClick(view->InstructionButton1, Qt::Key_Space);
  QCOMPARE(view->PhaseIndex(), std::size_t{2});
  QCOMPARE(form->Edit2->text(), Word(0));
  // 命令 from the middle of the phases is one ステップ.
  Click(view->InstructionButton1);
  QCOMPARE(form->Edit2->text(), Word(1));
  QCOMPARE(form->Edit1->text(), Word(-8));
  QCOMPARE(form->History().Size(), std::size_t{1});
  QCOMPARE(view->PhaseIndex(), std::size_t{0});
}

void CycleViewTest::commandsTakeTheViewBackToTheFetch_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<Cell>("fetch");
  QTest::newRow("step") << QStringLiteral("step") << Cell{1};
  QTest::newRow("start") << QStringLiteral("start") << Cell{4};
  QTest::newRow("patch") << QStringLiteral("patch") << Cell{0};
  QTest::newRow("step back") << QStringLiteral("step back") << Cell{0};
  QTest::newRow("typed counter") << QStringLiteral("typed") << Cell{5};
  QTest::newRow("assemble") << QStringLiteral("assemble") << Cell{0};
}

void CycleViewTest::commandsTakeTheViewBackToTheFetch() {
  QFETCH(QString, command);
  QFETCH(Cell, fetch);
  form->Cycle1->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(view));
  Click(form->Button4);
  Click(form->Button2);
  form->StepBack1->trigger();
  Click(view->PhaseButton1);
  Click(view->PhaseButton1);
  QCOMPARE(view->PhaseIndex(), std::size_t{2});
  const int describes = view->Describes();
  if (command == QLatin1String("step")) Click(form->Button2);
  if (command == QLatin1String("start")) Click(form->Button1);
  if (command == QLatin1String("patch")) {
    TypeInto(form->Edit3, QStringLiteral("0000:0010000000001001"));
    Click(form->Button6);
  }
  if (command == QLatin1String("step back")) {
    Click(form->Button2);
    Click(view->PhaseButton1);
    form->StepBack1->trigger();
  }
  if (command == QLatin1String("typed")) TypeInto(form->Edit2, QStringLiteral("101"));
  if (command == QLatin1String("assemble")) Click(form->Button4);
  QVERIFY(view->Describes() > describes);
  QCOMPARE(view->PhaseIndex(), std::size_t{0});
  QCOMPARE(view->Phases().FetchAddress, fetch);
  if (command == QLatin1String("patch")) {
    // The patched word is the one the view now fetches and decodes.
    QVERIFY(view->Phases().Phases[0].Values.back().Decoded == u"load 9 (B)");
  }
}

void CycleViewTest::slowRunPlaysEachInstructionsPhases() {
  constexpr int kInterval = 1200;
  form->Cycle1->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(view));
  Click(form->Button4);
  form->SetSlowRunInterval(kInterval);
  form->SlowRun1->trigger();
  form->SlowRunTick();  // the load at 0; the add at 1 is next
  QCOMPARE(view->Phases().FetchAddress, Cell{1});
  QCOMPARE(view->PhaseIndex(), std::size_t{0});
  const std::size_t last = view->Phases().Phases.size() - 1;
  QVERIFY(view->PlayTimer()->isActive());
  QVERIFY(view->PlayTimer()->interval() * static_cast<int>(last + 1) <= kInterval);
  // All of them shown before the next instruction runs.
  QTRY_COMPARE_WITH_TIMEOUT(view->PhaseIndex(), last, kInterval - 100);
  QCOMPARE(form->Edit2->text(), Word(1));
  QVERIFY(!view->PlayTimer()->isActive());
  form->SlowRun1->trigger();  // stops it
}

void CycleViewTest::aRunRedrawsTheViewOnceAtItsEnd() {
  Click(form->Button4);
  // Closed, the view is not described at all.
  const int closed = view->Describes();
  Click(form->Button1);
  Click(form->Button2);
  QCOMPARE(view->Describes(), closed);
  form->Cycle1->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(view));
  QCOMPARE(view->Phases().FetchAddress, Cell{4});
  // Open, the sample's run of five instructions redraws it once.
  Click(form->Button4);
  const int open = view->Describes();
  Click(form->Button1);
  QCOMPARE(view->Describes(), open + 1);
  QCOMPARE(view->Phases().FetchAddress, Cell{4});
}

void CycleViewTest::litPartsTakeTheHighlightColour_data() {
  QTest::addColumn<QPalette>("palette");
  QPalette light;
  light.setColor(QPalette::Base, Qt::white);
  light.setColor(QPalette::Highlight, QColor(0x30, 0x60, 0xC0));
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Highlight, QColor(0xF0, 0xA0, 0x30));
  QTest::newRow("light") << light;
  QTest::newRow("dark") << dark;
}

void CycleViewTest::litPartsTakeTheHighlightColour() {
  QFETCH(QPalette, palette);
  view->setPalette(palette);
  form->Cycle1->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(view));
  Click(form->Button4);
  // The fetch lights the program counter, not the accumulator.
  const QPoint programCounter(350, 55);
  const QPoint accumulator(350, 240);
  QCOMPARE(PixelAt(*view, programCounter), palette.color(QPalette::Highlight));
  QCOMPARE(PixelAt(*view, accumulator), palette.color(QPalette::Base));
  // The load's execute phase lights the accumulator.
  Click(view->PhaseButton1);
  Click(view->PhaseButton1);
  QCOMPARE(PixelAt(*view, accumulator), palette.color(QPalette::Highlight));
  QCOMPARE(PixelAt(*view, programCounter), palette.color(QPalette::Base));
}

QTEST_MAIN(CycleViewTest)
#include "cycle_view_test.moc"
