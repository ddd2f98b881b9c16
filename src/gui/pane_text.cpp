#include "gui/pane_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace pelmora::gui {

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QString PaneText(const QPlainTextEdit& pane) {
  QString text = pane.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

std::u16string FileTextOfPane(const QPlainTextEdit& pane) {
  return PaneText(pane).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdU16String();
}

QString PaneTextOfFileText(std::u16string_view text) {
  return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace pelmora::gui
