/*
 * Turns the core's control-text entries, looked up by form and control name, into Qt captions, key
 * sequences and accessible names.
 */
#include "gui/control_captions.h"

#include <QWidget>

#include "core/texts/control_texts.h"
#include "gui/pane_text.h"

namespace pelmora::gui {

QString Caption(std::string_view form, std::string_view name) {
  return ToQString(ControlTextsOf(form, name).Caption);
}

QKeySequence WindowShortcut(std::string_view form, std::string_view name) {
  const std::string_view key = ControlTextsOf(form, name).WindowShortcut;
  // PortableText reads the key text in Qt's portable form, the same on every platform.
  return QKeySequence(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())),
                      QKeySequence::PortableText);
}

void NameForScreenReaders(QWidget* root, std::string_view form) {
  for (const ControlTexts& texts : AllControlTexts()) {
    // Skips other forms, entries with no accessible name and entries shown on a page.
    if (texts.Form != form || texts.AccessibleName.empty() || texts.Shown == ShownIn::Page) {
      continue;
    }
    const QString name =
        QString::fromLatin1(texts.Name.data(), static_cast<qsizetype>(texts.Name.size()));
    if (auto* control = root->findChild<QWidget*>(name)) {
      control->setAccessibleName(ToQString(texts.AccessibleName));
    }
  }
}

}  // namespace pelmora::gui
