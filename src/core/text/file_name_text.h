// File names and labels as the reports write them: always valid UTF-8, with
// nothing of the name lost. Reports for people (plain reports, grade reports,
// messages on standard error) also escape control characters, so that a
// name cannot forge a report line or reach the terminal as an escape
// sequence.
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// A name that is valid UTF-8 stays as it is. Otherwise, a name that is valid
// code page 932 (a zip file made on Japanese Windows gives such names) is
// decoded from it; any other name keeps its valid UTF-8 characters and
// writes each invalid byte as the four characters \xNN (upper-case hex).
std::string FileNameText(std::string_view name);

// FileNameText for people: after decoding, every control character
// (U+0000-001F, U+007F, U+0080-009F) is written as \n, \r, \t or \xNN, and a
// backslash as \\, so that two names never print the same.
std::string ShownFileName(std::string_view name);

// A label's code page 932 bytes in UTF-8; a byte that code page 932 cannot
// map is written as \xNN, so that no two labels read the same.
std::string LabelText(std::string_view label);

// LabelText for people, escaped as ShownFileName escapes.
std::string ShownLabel(std::string_view label);

// Text that is already valid UTF-8 (a status line, a case name, a reason),
// escaped for people as ShownFileName escapes.
std::string EscapedText(std::string_view utf8);

}  // namespace pelmora
