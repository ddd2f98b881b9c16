// The version dialog: the program's name, version, dates and icon.
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;        // program and version
  QLabel* Label2 = nullptr;        // authorship
  QLabel* Label3 = nullptr;        // dates
  QLabel* Label4 = nullptr;        // contact, bold
  QPushButton* BitBtn1 = nullptr;  // OK
  QLabel* Image1 = nullptr;        // the program's icon

 protected:
  // Escape does not close the dialog: only its OK button and its close box do.
  void keyPressEvent(QKeyEvent* event) override;
};
