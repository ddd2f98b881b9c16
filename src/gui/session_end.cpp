/*
 * Turns SIGTERM and SIGHUP into event loop work through a nonblocking socket pair: the handler
 * writes one byte, and the read end's notifier calls SignalArrived, which drains the pair, writes
 * the recovery file and exits the loop. The session manager's requests write the recovery file
 * directly. Handlers are installed only when the pair opens, and the destructor restores the
 * defaults before closing both ends.
 */
#include "gui/session_end.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "gui/UPelmora.h"

namespace pelmora::gui {
namespace {

// At file scope because the handler receives only the signal number; -1 while no pair is open.
int signalPipe[2] = {-1, -1};

void WriteToPipe(int signalNumber) {
  // Keeps errno as the interrupted code left it.
  const int savedErrno = errno;
  const char byte = static_cast<char>(signalNumber);
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

void Catch(int signalNumber) {
  struct sigaction action {};
  action.sa_handler = WriteToPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signalNumber, &action, nullptr);
}

void Release(int signalNumber) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

SessionEnd::SessionEnd(QApplication& application, TForm1& window) : window_(window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) == 0) {
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::SignalArrived);
    Catch(SIGTERM);
    Catch(SIGHUP);
  }
  // The session manager may end the program after these without a signal.
  const auto keep = [this](QSessionManager&) { KeepSource(); };
  connect(&application, &QGuiApplication::commitDataRequest, this, keep, Qt::DirectConnection);
  connect(&application, &QGuiApplication::saveStateRequest, this, keep, Qt::DirectConnection);
}

SessionEnd::~SessionEnd() {
  if (!notifier_) return;
  Release(SIGTERM);
  Release(SIGHUP);
  ::close(signalPipe[0]);
  ::close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
}

// No box can be shown now: a failure goes to standard error.
void SessionEnd::KeepSource() {
  if (const std::optional<QString> error = window_.WriteRecovery()) {
    std::fprintf(stderr, "%s\n", error->toLocal8Bit().constData());
  }
}

void SessionEnd::SignalArrived() {
  char bytes[16];
  // Reads until the nonblocking pair is empty, so signals that arrive together cause one save.
  while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
  }
  KeepSource();
  ended_ = true;
  QCoreApplication::exit(0);
}

}  // namespace pelmora::gui
