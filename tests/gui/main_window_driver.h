// Drives the main window through its controls, as a user would: clicks on
// buttons, keys typed into fields and panes.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <memory>

#include "core/text/number_text.h"
#include "gui/UPelmora.h"
#include "gui/file_dialog.h"

namespace pelmora::gui_test {

inline void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Types the text: ASCII characters as key clicks, others as an input
// method commits them, the way Japanese text is entered.
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClick(widget, ch.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(ch));
      QApplication::sendEvent(widget, &commit);
    }
  }
}

// Replaces the field's text by typing.
inline void TypeInto(QLineEdit* field, const QString& text) {
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Backspace);
  TypeText(field, text);
}

// Replaces the pane's text by typing the lines, each followed by Enter.
inline void TypeLines(QPlainTextEdit* pane, const QStringList& lines) {
  QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(pane, Qt::Key_Backspace);
  for (const QString& line : lines) {
    TypeText(pane, line);
    QTest::keyClick(pane, Qt::Key_Return);
  }
}

// The face a font really resolves to: the named one, else its IPA stand-in,
// which the test machine has (fonts-ipafont-gothic).
inline QString ResolvedFace(const QFont& font) { return QFontInfo(font).family(); }
inline const QStringList kFieldFaces = {QStringLiteral("ＭＳ ゴシック"),
                                        QStringLiteral("IPAGothic")};
inline const QStringList kFormFaces = {QStringLiteral("ＭＳ Ｐゴシック"),
                                       QStringLiteral("IPAPGothic")};

inline QString Word(Cell word) { return QString::fromStdString(FormatWord(word)); }

inline QString Row(Cell address, Cell word) {
  return QString::fromStdString(FormatAddress(address)) + QLatin1Char(':') + Word(word);
}

// Row k of the memory view pane as it is shown.
inline QString ViewRow(const TForm1& form, int k) {
  return form.Memo1->document()->findBlockByNumber(k).text();
}

// The file commands with the dialog's answer given, so nothing is shown.
inline void OpenThroughDialog(TForm1& form, const QString& path) {
  form.OpenDialog1->AnswerNextWith(path);
  form.Open1Click();
}

inline void SaveThroughDialog(TForm1& form, const QString& path) {
  form.SaveDialog1->AnswerNextWith(path);
  form.Save1Click();
}

// A shown main window, closed and destroyed at the end of each test.
inline std::unique_ptr<TForm1> ShowWindow() {
  auto form = std::make_unique<TForm1>();
  form->show();
  if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
  return form;
}

}  // namespace pelmora::gui_test
