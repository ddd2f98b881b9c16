/*
 * Moves text between the core's UTF-16 strings and the panes; the two file text functions wrap the
 * core's conversions around PaneText and ToQString.
 */
#include "gui/pane_text.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include "core/files/source_file.h"

namespace pelmora::gui {

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QString PaneText(const QPlainTextEdit& pane) {
  QString text = pane.document()->toRawText();
  // Raw text separates blocks with U+2029; each becomes an LF.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

std::u16string FileTextOfPane(const QPlainTextEdit& pane) {
  return pelmora::FileTextOfPaneText(PaneText(pane).toStdU16String());
}

QString PaneTextOfFileText(std::u16string_view text) {
  return ToQString(pelmora::PaneTextOfFileText(text));
}

}  // namespace pelmora::gui
