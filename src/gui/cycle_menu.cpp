// The 命令サイクル item of the run menu and the main window's side of the
// cycle view: the texts it reads, the drawing of the step it takes, and the
// notices the commands send it.
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "gui/UPelmora.h"
#include "gui/control_captions.h"
#include "gui/cycle_view.h"
#include "gui/helper_windows.h"

void TForm1::BuildCycleMenu() {
  Cycle1 = Run1->addAction(pelmora::gui::Caption("Form1", "Cycle1"));
  Cycle1->setObjectName(QStringLiteral("Cycle1"));
  pelmora::gui::CycleSource source;
  source.Shown = [this] { return CurrentTexts(); };
  source.Draw = [this](const pelmora::SessionView& view) { ShowView(view); };
  CycleView1 = new pelmora::gui::CycleView(session_, std::move(source), this);
  CycleView1->hide();
  connect(Cycle1, &QAction::triggered, this, &TForm1::Cycle1Click);
  // A program counter typed into its field is the next instruction too.
  connect(Edit2, &QLineEdit::textEdited, this, &TForm1::NotifyCycleView);
}

void TForm1::Cycle1Click() { pelmora::gui::ShowHelper(*this, CycleView1); }

void TForm1::NotifyCycleView() {
  if (CycleView1 != nullptr) CycleView1->MachineChanged();
}
