// The standard open or save dialog, remembering the last name chosen in it.
// A test can give the next answer, so that nothing is shown.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QWidget;

namespace pelmora::gui {

class FileDialog : public QObject {
  Q_OBJECT

 public:
  enum class Kind { Open, Save };

  FileDialog(Kind kind, QWidget* parent);

  // Asks for a file name; nothing when the user cancels.
  std::optional<QString> Execute();

  // The name chosen last, offered the next time the dialog opens.
  QString FileName() const { return fileName_; }
  // Sets the name offered next, as for a text brought back from recovery.
  void SetFileName(const QString& name) { fileName_ = name; }

  // The kinds of file the dialog offers, as "課題ファイル (*.toml)"; by
  // default any file.
  void SetNameFilter(const QString& filter) { nameFilter_ = filter; }

  // The next Execute returns this answer (a name, or nothing for cancel)
  // without showing a dialog.
  void AnswerNextWith(std::optional<QString> answer);

 private:
  std::optional<QString> AskUser();

  Kind kind_;
  QWidget* parentWidget_;
  QString fileName_;
  QString nameFilter_;
  bool hasAnswer_ = false;
  std::optional<QString> answer_;
};

}  // namespace pelmora::gui
