// The instruction list: one page on the seven instructions, the data line
// forms, labels, a short example and the window's own fields, reached from
// the help menu. It does not block the main window.
#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace pelmora::gui {

class TInstructionList : public QDialog {
  Q_OBJECT

 public:
  explicit TInstructionList(QWidget* parent = nullptr);

  QTextBrowser* Text = nullptr;
  QPushButton* OkButton = nullptr;
};

// The page as rich text, from the core's texts and the instruction table.
QString InstructionListHtml();

}  // namespace pelmora::gui
