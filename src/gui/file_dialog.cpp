#include "file_dialog.h"

#include <QFileDialog>

FileDialog::FileDialog(Kind kind, QWidget* parent)
    : QObject(parent), kind_(kind), parentWidget_(parent) {}

std::optional<QString> FileDialog::Execute() {
  std::optional<QString> chosen;
  if (hasAnswer_) {
    hasAnswer_ = false;
    chosen = answer_;
  } else {
    const QString name = kind_ == Kind::Open
                             ? QFileDialog::getOpenFileName(parentWidget_, QString(), fileName_)
                             : QFileDialog::getSaveFileName(parentWidget_, QString(), fileName_);
    if (!name.isEmpty()) chosen = name;
  }
  if (chosen) fileName_ = *chosen;
  return chosen;
}

void FileDialog::AnswerNextWith(std::optional<QString> answer) {
  hasAnswer_ = true;
  answer_ = std::move(answer);
}
