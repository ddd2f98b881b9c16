// Shows the main window, assembles and runs the sample program, and saves a
// picture of the window to the file named by the first argument.
#include <QApplication>
#include <QPushButton>
#include <cstdio>

#include "gui/UPelmora.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  TForm1 form;
  form.show();
  QApplication::processEvents();
  form.Button4->click();
  form.Button1->click();
  QApplication::processEvents();
  if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
