// A question with two answers, the first taken by Enter and the second by
// Escape and the close box: the overwrite question and the restore
// question. A test can give the next answer, so that no box is shown.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QWidget;

namespace pelmora::gui {

class TwoAnswerQuestion : public QObject {
  Q_OBJECT

 public:
  TwoAnswerQuestion(QWidget* parent, QString accept, QString reject);

  // True for the first answer.
  bool Ask(const QString& question);

  // The next Ask returns this answer without showing the box.
  void AnswerNextWith(bool accept) { answer_ = accept; }
  // True while an answer given for the next question is still unused.
  bool AnswerPending() const { return answer_.has_value(); }
  // The question asked last, shown or answered through the seam.
  QString LastQuestion() const { return lastQuestion_; }

 private:
  bool AskUser(const QString& question);

  QWidget* parentWidget_;
  QString accept_;
  QString reject_;
  std::optional<bool> answer_;
  QString lastQuestion_;
};

}  // namespace pelmora::gui
