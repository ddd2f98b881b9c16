// The ends of the window program that bypass its close question: SIGTERM,
// SIGHUP (on Wayland the only sign of the session's end) and the X11
// session manager's requests. Each writes the changed source pane to its
// recovery file; the signals then end the program.
#pragma once

#include <QObject>

class QApplication;
class QSocketNotifier;
class TForm1;

namespace pelmora::gui {

// A signal handler may do almost nothing: it writes the signal's number to
// a pipe, and the pipe's notifier acts in the event loop.
class SessionEnd : public QObject {
  Q_OBJECT

 public:
  SessionEnd(QApplication& application, TForm1& window);
  ~SessionEnd() override;

  // True once a signal has ended the program: a signal that arrives while a
  // box is shown before the message loop ends that box only, so the caller
  // must not start the loop then.
  bool Ended() const { return ended_; }

 private:
  void SignalArrived();
  void KeepSource();

  TForm1& window_;
  QSocketNotifier* notifier_ = nullptr;
  bool ended_ = false;
};

}  // namespace pelmora::gui
