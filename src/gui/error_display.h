// The application's display for errors that a command does not catch: a
// message box with the error icon and an OK button, the application title as
// its caption and the error's message as its text.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace pelmora::gui {

void ShowErrorDisplay(QWidget* parent, const QString& message);

// Takes the place of the message box until it is reset with an empty
// function, so that tests see the messages without a modal box.
using ErrorDisplayReplacement = std::function<void(QWidget* parent, const QString& message)>;
void ReplaceErrorDisplay(ErrorDisplayReplacement replacement);

}  // namespace pelmora::gui
