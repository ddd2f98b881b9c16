#include "gui/two_answer_question.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pelmora::gui {

TwoAnswerQuestion::TwoAnswerQuestion(QWidget* parent, QString accept, QString reject)
    : QObject(parent),
      parentWidget_(parent),
      accept_(std::move(accept)),
      reject_(std::move(reject)) {}

bool TwoAnswerQuestion::Ask(const QString& question) {
  lastQuestion_ = question;
  if (answer_) {
    const bool answer = *answer_;
    answer_.reset();
    return answer;
  }
  return AskUser(question);
}

bool TwoAnswerQuestion::AskUser(const QString& question) {
  QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), question,
                  QMessageBox::NoButton, parentWidget_);
  box.setTextFormat(Qt::PlainText);
  QPushButton* accept = box.addButton(accept_, QMessageBox::AcceptRole);
  QPushButton* reject = box.addButton(reject_, QMessageBox::RejectRole);
  box.setDefaultButton(accept);
  box.setEscapeButton(reject);
  box.exec();
  return box.clickedButton() == accept;
}

}  // namespace pelmora::gui
