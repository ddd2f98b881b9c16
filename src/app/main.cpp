// Starts the window program: the main window and its hidden version dialog,
// then the message loop until the main window closes.
#include <QApplication>
#include <exception>
#include <memory>

#include "gui/UPelmora.h"
#include "gui/app_icon.h"
#include "gui/error_display.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // No title of its own: Qt takes the executable's file name as the
  // application name, which captions the error display.
  application.setWindowIcon(pelmora::gui::PelmoraIcon());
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
  application.exec();
  return 0;
}
