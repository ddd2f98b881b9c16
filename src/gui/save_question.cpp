#include "gui/save_question.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "core/messages.h"
#include "gui/pane_text.h"

namespace pelmora::gui {

SaveQuestion::SaveQuestion(QWidget* parent) : QObject(parent), parentWidget_(parent) {}

SaveQuestion::Answer SaveQuestion::Ask() {
  if (answer_) {
    const Answer answer = *answer_;
    answer_.reset();
    return answer;
  }
  return AskUser();
}

// The buttons carry their own texts: the toolkit's standard Discard button
// would read 変更を破棄. Enter saves, Escape and the close box cancel.
SaveQuestion::Answer SaveQuestion::AskUser() {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                  ToQString(kSaveQuestion), QMessageBox::NoButton, parentWidget_);
  box.setTextFormat(Qt::PlainText);
  QPushButton* save = box.addButton(ToQString(kSaveAnswer), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(ToQString(kDiscardAnswer), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(ToQString(kCancelAnswer), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return Answer::Save;
  if (box.clickedButton() == discard) return Answer::Discard;
  return Answer::Cancel;
}

}  // namespace pelmora::gui
