// The 命令サイクル window: the next instruction's phases drawn with
// QPainter, one phase at a time, with each phase's number and name. The
// window never changes the machine itself: the end of an instruction's last
// phase is the session's step command, so the step and its step-back entry
// are exactly those of ステップ.
#pragma once

#include <QDialog>
#include <cstddef>
#include <functional>
#include <optional>

#include "core/cycle/cycle_picture.h"
#include "core/session/session.h"

class QLabel;
class QPushButton;
class QTimer;

namespace pelmora::gui {

class CycleCanvas;

// What the view reads from its main window: the texts it shows, and the
// drawing of a command's view (the step at the last phase).
struct CycleSource {
  std::function<CommandTexts()> Shown;
  std::function<void(const SessionView&)> Draw;
};

// A dialog, not modal, so that screen readers announce it as one with its
// caption; the walk over the phases is the session's.
class CycleView : public QDialog {
  Q_OBJECT

 public:
  CycleView(Session& session, CycleSource source, QWidget* parent);

  QPushButton* PhaseButton1 = nullptr;        // 段階: the next phase
  QPushButton* InstructionButton1 = nullptr;  // 命令: one whole step
  QLabel* Phase1 = nullptr;                   // the phase's number and name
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

  const InstructionPhases& Phases() const { return session_.Cycle().Phases(); }
  const InstructionPhase& CurrentPhase() const { return session_.Cycle().Current(); }
  std::size_t PhaseIndex() const { return session_.Cycle().Index(); }
  // How often the phases were described again, for the tests that check
  // that a run redraws the view once, at its end.
  int Describes() const { return describes_; }
  const QTimer* PlayTimer() const { return playTimer_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Describe();
  void ShowPhase();
  void PlayNext();

  Session& session_;
  CycleSource source_;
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

  // The picture of the phase shown.
  void Show(CyclePicture picture);
  const std::optional<CyclePicture>& Picture() const { return picture_; }
  QSize sizeHint() const override;

 signals:
  void AdvanceRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::optional<CyclePicture> picture_;
};

}  // namespace pelmora::gui
