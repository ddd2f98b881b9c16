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

 private:
  void SignalArrived();
  void KeepSource();

  TForm1& window_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace pelmora::gui
