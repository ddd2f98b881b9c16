// A window that the recovery test ends by a signal: it starts as the window
// program does, replaces the source pane by its argument (when one is
// given), says "ready" on standard output and runs until it is ended. With
// --offer it asks the restore question first, as the program's start does.
#include <QApplication>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstring>

#include "gui/UPelmora.h"
#include "gui/session_end.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TForm1 form;
  form.show();
  pelmora::gui::SessionEnd sessionEnd(application, form);
  const bool offer = argc > 1 && std::strcmp(argv[1], "--offer") == 0;
  if (argc > 1 && !offer) form.Memo2->setPlainText(QString::fromUtf8(argv[1]));
  std::puts("ready");
  std::fflush(stdout);
  if (offer) form.OfferRecovery();
  if (sessionEnd.Ended()) return 0;
  return application.exec();
}
