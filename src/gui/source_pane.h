// The source pane: a plain text pane with each line's address in a gutter at
// its left (and an arrow beside each row that a line wraps onto), and
// full-width marks on the next instruction's line and on the line of an
// assembly error. Full-width characters are boxed and tabs carry an arrow
// where they stand, drawn over the text without changing it. The gutter
// narrows only the text area; the pane's place, outer size and lines stay as
// they are.
#pragma once

#include <QPlainTextEdit>
#include <optional>

class QPaintEvent;
class QResizeEvent;

namespace pelmora::gui {

// Line backgrounds that keep the text readable in light and dark themes:
// the palette's highlight, or red, blended into its base colour.
QColor NextInstructionColor(const QPalette& palette);
QColor ErrorLineColor(const QPalette& palette);
// The word the next instruction reads or writes, and the words the last
// command stored: two more colours, told apart from the first two.
QColor OperandWordColor(const QPalette& palette);
QColor StoredWordColor(const QPalette& palette);
// The gutter's numbers on its ground (the palette's alternate base): the
// text colour softened, at a contrast of at least 4.5:1.
QColor GutterNumberColor(const QPalette& palette);
// The boxes around full-width characters and the arrows on tabs: quieter
// than the text, at a contrast of at least 3:1 on the pane's base, so that
// they show in a high-contrast palette too.
QColor CharacterMarkColor(const QPalette& palette);

// A full-width background on every row of the pane's block `line`.
QList<QTextEdit::ExtraSelection> LineMark(const QPlainTextEdit& pane, int line,
                                          const QColor& colour);

class SourcePane : public QPlainTextEdit {
  Q_OBJECT

 public:
  // The longest word, a run without a space, that the pane wraps at word
  // boundaries; a longer one makes it break rows anywhere.
  static constexpr int kLongestWordWrapped = 512;

  explicit SourcePane(QWidget* parent);

  // Marks the lines; either may be absent.
  void SetMarks(std::optional<int> nextLine, std::optional<int> errorLine);
  std::optional<int> NextLineMark() const { return nextLine_; }
  std::optional<int> ErrorLineMark() const { return errorLine_; }
  // The line of the word the next instruction reads or writes, or none;
  // drawn with the next SetMarks.
  void SetOperandMark(std::optional<int> line);
  std::optional<int> OperandLineMark() const { return operandLine_; }
  // Scrolls so that the line is on view, leaving the text cursor where it
  // is; nothing when it already is.
  void KeepLineVisible(int line);

  // The program's lines: the blocks, less an empty last one.
  int LineCount() const;
  // The gutter's text for a line: its address, four digits or more.
  static QString GutterText(int line);
  int GutterWidth() const;
  QWidget* Gutter() const { return gutter_; }

  // The boxes and arrows on full-width characters and tabs; on at first.
  void SetCharacterMarksShown(bool shown);
  bool CharacterMarksShown() const { return characterMarksShown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class GutterWidget;
  void PaintGutter(QPaintEvent* event);
  void PaintCharacterMarks(const QRect& area);
  void UpdateGutterWidth();
  void UpdateGutter(const QRect& rect, int dy);
  void ApplyMarks();
  bool HasLongWord() const;
  void FollowLongWords();
  void SetWrapMode(QTextOption::WrapMode mode);

  QWidget* gutter_ = nullptr;
  std::optional<int> nextLine_;
  std::optional<int> errorLine_;
  std::optional<int> operandLine_;
  bool characterMarksShown_ = true;
};

}  // namespace pelmora::gui
