// Starts the window program: the main window and its hidden version dialog,
// then the message loop until the main window closes.
#include <QApplication>
#include <exception>
#include <memory>

#include "gui/UPelmora.h"
#include "gui/application_setup.h"
#include "gui/error_display.h"
#include "gui/session_end.h"

int main(int argc, char* argv[]) {
  pelmora::gui::ProgramNameOnly arguments(argc, argv);
  QApplication application(arguments.Count(), arguments.Values());
  pelmora::gui::SetUpApplication(application);
  std::unique_ptr<TForm1> Form1;
  try {
    Form1 = std::make_unique<TForm1>();
  } catch (const std::exception& error) {
    pelmora::gui::ShowErrorDisplay(nullptr, QString::fromLocal8Bit(error.what()));
    return 0;
  } catch (...) {
    pelmora::gui::ShowErrorDisplay(nullptr, QStringLiteral("ウィンドウを作成できませんでした"));
    return 0;
  }
  Form1->show();
  // SIGTERM, SIGHUP and the session's end keep a changed pane for the next start.
  pelmora::gui::SessionEnd sessionEnd(application, *Form1);
  Form1->OfferRecovery();
  if (!sessionEnd.Ended()) application.exec();
  return 0;
}
