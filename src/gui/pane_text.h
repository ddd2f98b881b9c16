// Texts between the core's UTF-16 strings and the window's panes.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QPlainTextEdit;

namespace pelmora::gui {

// The characters exactly as they stand; a leading U+FEFF or U+FFFE is text,
// not a byte order mark.
QString ToQString(std::u16string_view text);

// The pane's whole text with its lines separated by LF, every character
// kept as typed or opened (a no-break space stays one).
QString PaneText(const QPlainTextEdit& pane);

// The pane's whole text as a program file holds it, lines separated by
// CR LF; the assembler reads its lines from this text too.
std::u16string FileTextOfPane(const QPlainTextEdit& pane);

// A program file's text, lines separated by CR LF, as the pane takes it.
QString PaneTextOfFileText(std::u16string_view text);

}  // namespace pelmora::gui
