// The 命令サイクル item of the run menu and the main window's side of the
// cycle view: what the view reads, the step it asks for, and the notices
// the commands send it.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

#include "gui/UPelmora.h"
#include "gui/control_captions.h"
#include "gui/cycle_view.h"

void TForm1::BuildCycleMenu() {
  Cycle1 = Run1->addAction(pelmora::gui::Caption("Form1", "Cycle1"));
  Cycle1->setObjectName(QStringLiteral("Cycle1"));
  pelmora::gui::CycleSource source;
  source.Machine = [this]() -> const pelmora::MachineState& { return session_.Machine(); };
  source.Labels = [this]() -> const pelmora::LabelTable& { return session_.Labels(); };
  source.ProgramCounterText = [this] { return Edit2->text(); };
  source.Step = [this] { Button2Click(); };
  CycleView1 = new pelmora::gui::CycleView(std::move(source), this);
  CycleView1->hide();
  connect(Cycle1, &QAction::triggered, this, &TForm1::Cycle1Click);
  // A program counter typed into its field is the next instruction too.
  connect(Edit2, &QLineEdit::textEdited, this, &TForm1::NotifyCycleView);
}

void TForm1::Cycle1Click() {
  if (!CycleView1->isVisible()) {
    // Beside the main window, on its right.
    CycleView1->adjustSize();
    CycleView1->move(frameGeometry().right() + 8, frameGeometry().top());
  }
  CycleView1->show();
  CycleView1->raise();
  CycleView1->activateWindow();
}

void TForm1::NotifyCycleView() {
  if (CycleView1 != nullptr) CycleView1->MachineChanged();
}
