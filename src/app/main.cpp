// Starts the window program: the main window and its hidden version dialog,
// then the message loop until the main window closes.
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <memory>

#include "gui/UPelmora.h"

namespace {

// The application's own title is the executable's file name without folder
// and extension, which Qt takes as the application name.
void ShowStartupError(const QString& message) {
  QMessageBox::critical(nullptr, QCoreApplication::applicationName(), message);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  std::unique_ptr<TForm1> Form1;
  try {
    Form1 = std::make_unique<TForm1>();
  } catch (const std::exception& error) {
    ShowStartupError(QString::fromLocal8Bit(error.what()));
    return 0;
  } catch (...) {
    ShowStartupError(QStringLiteral("起動できませんでした"));
    return 0;
  }
  Form1->show();
  application.exec();
  return 0;
}
