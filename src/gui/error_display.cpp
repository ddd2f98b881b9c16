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
  QMessageBox::critical(parent, QCoreApplication::applicationName(), message);
}

void ReplaceErrorDisplay(ErrorDisplayReplacement replacement) {
  Replacement() = std::move(replacement);
}

}  // namespace pelmora::gui
