// The core's table of control texts as the window's controls take them.
#pragma once

#include <QKeySequence>
#include <QString>
#include <string_view>

class QWidget;

namespace pelmora::gui {

// The caption of the form's control `name`, or of the form itself when
// `name` is empty.
QString Caption(std::string_view form, std::string_view name);

// The window's key for the control; empty when it has none.
QKeySequence WindowShortcut(std::string_view form, std::string_view name);

// Gives each control under `root` that the table names for screen readers
// its accessible name.
void NameForScreenReaders(QWidget* root, std::string_view form);

}  // namespace pelmora::gui
