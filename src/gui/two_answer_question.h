// A question with two answers, the first taken by Enter: the overwrite
// question, whose second answer (キャンセル) Escape and the close box also
// give, and the restore question, whose second answer (破棄) only its button
// gives, since it removes the text. A test can give the next answer, so that
// no box is shown.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QWidget;

namespace pelmora::gui {

class TwoAnswerQuestion : public QObject {
  Q_OBJECT

 public:
  // Closed: the box went without a button, which a caller takes as neither.
  enum class Answer { Accept, Reject, Closed };

  // escapeRejects: Escape and the close box give the second answer.
  TwoAnswerQuestion(QWidget* parent, QString accept, QString reject, bool escapeRejects);

  Answer Ask(const QString& question);

  // The next Ask returns this answer without showing the box.
  void AnswerNextWith(Answer answer) { answer_ = answer; }
  void AnswerNextWith(bool accept) { answer_ = accept ? Answer::Accept : Answer::Reject; }
  // True while an answer given for the next question is still unused.
  bool AnswerPending() const { return answer_.has_value(); }
  // The question asked last, shown or answered through the seam.
  QString LastQuestion() const { return lastQuestion_; }

 private:
  Answer AskUser(const QString& question);

  QWidget* parentWidget_;
  QString accept_;
  QString reject_;
  bool escapeRejects_;
  std::optional<Answer> answer_;
  QString lastQuestion_;
};

}  // namespace pelmora::gui
