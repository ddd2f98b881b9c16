#include "gui/error_display.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace pelmora::gui {

namespace {

ErrorDisplayReplacement& Replacement() {
  static ErrorDisplayReplacement replacement;
  return replacement;
}

}  // namespace

void ShowErrorDisplay(QWidget* parent, const QString& message) {
  if (Replacement()) {
    Replacement()(parent, message);
    return;
  }
  // The title is the executable's file name without folder and extension.
  // The message is shown as it is: a file named <b>q</b>.txt is not markup.
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message,
                  QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void ReplaceErrorDisplay(ErrorDisplayReplacement replacement) {
  Replacement() = std::move(replacement);
}

}  // namespace pelmora::gui
