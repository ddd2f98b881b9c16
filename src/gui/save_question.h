// The question asked before unsaved source text would be discarded: save it,
// discard it, or cancel the command. A test can give the next answer, so
// that no box is shown.
#pragma once

#include <QObject>
#include <optional>

class QWidget;

namespace pelmora::gui {

class SaveQuestion : public QObject {
  Q_OBJECT

 public:
  enum class Answer { Save, Discard, Cancel };

  explicit SaveQuestion(QWidget* parent);

  Answer Ask();

  // The next Ask returns this answer without showing the box.
  void AnswerNextWith(Answer answer) { answer_ = answer; }
  // True while an answer given for the next question is still unused, that
  // is, when nothing has asked since.
  bool AnswerPending() const { return answer_.has_value(); }

 private:
  Answer AskUser();

  QWidget* parentWidget_;
  std::optional<Answer> answer_;
};

}  // namespace pelmora::gui
