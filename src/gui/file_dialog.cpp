#include "gui/file_dialog.h"

#include <QFileDialog>

#include "core/texts/window_texts.h"
#include "gui/pane_text.h"

namespace pelmora::gui {

FileDialog::FileDialog(Kind kind, QWidget* parent)
    : QObject(parent), kind_(kind), parentWidget_(parent) {}

std::optional<QString> FileDialog::Execute() {
  std::optional<QString> chosen;
  if (hasAnswer_) {
    hasAnswer_ = false;
    chosen = answer_;
  } else {
    chosen = AskUser();
  }
  if (chosen) fileName_ = *chosen;
  return chosen;
}

void FileDialog::AnswerNextWith(std::optional<QString> answer) {
  hasAnswer_ = true;
  answer_ = std::move(answer);
}

// No filter unless one is set, no default extension, no title; any name may be typed into
// either dialog, and the dialog asks nothing about an existing file: the
// window asks after it closes, only when it is another file than its own.
std::optional<QString> FileDialog::AskUser() {
  QFileDialog dialog(parentWidget_);
  dialog.setAcceptMode(kind_ == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!nameFilter_.isEmpty()) {
    dialog.setNameFilters({nameFilter_, ToQString(kAllFilesFilter)});
  }
  if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList names = dialog.selectedFiles();
  if (names.isEmpty() || names.first().isEmpty()) return std::nullopt;
  return names.first();
}

}  // namespace pelmora::gui
