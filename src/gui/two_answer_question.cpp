/*
 * Asks a two-answer question, either with a modal box or, when a test has set one beforehand, by
 * returning that answer. Ask records the question first, so LastQuestion holds it on both paths. A
 * stored answer is used once. AskUser gives the second button RejectRole only when escapeRejects_
 * is set.
 */
#include "gui/two_answer_question.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pelmora::gui {

TwoAnswerQuestion::TwoAnswerQuestion(QWidget* parent, QString accept, QString reject,
                                     bool escapeRejects)
    : QObject(parent),
      parentWidget_(parent),
      accept_(std::move(accept)),
      reject_(std::move(reject)),
      escapeRejects_(escapeRejects) {}

TwoAnswerQuestion::Answer TwoAnswerQuestion::Ask(const QString& question) {
  lastQuestion_ = question;
  // The stored answer is cleared before it is returned, so only the next Ask uses it and the one
  // after shows the box again.
  if (answer_) {
    const Answer answer = *answer_;
    answer_.reset();
    return answer;
  }
  return AskUser(question);
}

// Without an escape button the box keeps no close box and ignores Escape.
TwoAnswerQuestion::Answer TwoAnswerQuestion::AskUser(const QString& question) {
  QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), question,
                  QMessageBox::NoButton, parentWidget_);
  box.setTextFormat(Qt::PlainText);
  QPushButton* accept = box.addButton(accept_, QMessageBox::AcceptRole);
  QPushButton* reject = box.addButton(
      reject_, escapeRejects_ ? QMessageBox::RejectRole : QMessageBox::DestructiveRole);
  // Enter gives the first answer in both modes.
  box.setDefaultButton(accept);
  if (escapeRejects_) box.setEscapeButton(reject);
  box.exec();
  if (box.clickedButton() == accept) return Answer::Accept;
  if (box.clickedButton() == reject) return Answer::Reject;
  return Answer::Closed;
}

}  // namespace pelmora::gui
