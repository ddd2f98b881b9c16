// The 命令サイクル window: the next instruction's phases drawn with
// QPainter, one phase at a time. The window never changes the machine
// itself: the end of an instruction's last phase is the main window's step
// command, so the step and its step-back entry are exactly those of ステップ.
#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>

#include "core/assembler/assembler.h"
#include "core/cycle/instruction_phases.h"
#include "core/machine/machine.h"

class QLabel;
class QPushButton;
class QTimer;

namespace pelmora::gui {

class CycleCanvas;

// What the view reads from its main window, and the step it asks for.
struct CycleSource {
  std::function<const MachineState&()> Machine;
  std::function<const LabelTable&()> Labels;
  std::function<QString()> ProgramCounterText;
  std::function<void()> Step;
};

class CycleView : public QWidget {
  Q_OBJECT

 public:
  CycleView(CycleSource source, QWidget* parent);

  QPushButton* PhaseButton1 = nullptr;        // 段階: the next phase
  QPushButton* InstructionButton1 = nullptr;  // 命令: one whole step
  QLabel* Sentence1 = nullptr;                // the current phase's sentence
  CycleCanvas* Canvas1 = nullptr;

  // The main window's machine or fields changed: back to the fetch of the
  // new next instruction. Nothing is drawn while the window is hidden.
  void MachineChanged();
  // Plays the next instruction's phases over `milliseconds`, as a slow run
  // shows them between two of its instructions.
  void PlayPhases(int milliseconds);
  // Moves one phase on; past the last one, takes the step.
  void AdvancePhase();

  const InstructionPhases& Phases() const { return phases_; }
  const InstructionPhase& CurrentPhase() const { return phases_.Phases[index_]; }
  std::size_t PhaseIndex() const { return index_; }
  // How often the phases were described again, for the tests that check
  // that a run redraws the view once, at its end.
  int Describes() const { return describes_; }
  const QTimer* PlayTimer() const { return playTimer_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Describe();
  void ShowPhase();
  void PlayNext();

  CycleSource source_;
  InstructionPhases phases_;
  std::size_t index_ = 0;
  int describes_ = 0;
  bool stale_ = true;  // changed while hidden: described again when shown
  QTimer* playTimer_ = nullptr;
};

// The drawing: registers, decoder, ALU, a strip of memory and the two buses,
// the parts that the phase lights in the palette's highlight colour.
class CycleCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit CycleCanvas(QWidget* parent);

  // The phases, the one shown, the machine before the instruction and the
  // labels for the strip's decoded words.
  void Show(const InstructionPhases* phases, std::size_t index, const MachineState* machine,
            const LabelTable* labels);
  QSize sizeHint() const override;

 signals:
  void AdvanceRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const InstructionPhases* phases_ = nullptr;
  std::size_t index_ = 0;
  const MachineState* machine_ = nullptr;
  const LabelTable* labels_ = nullptr;
};

}  // namespace pelmora::gui
