// Narrow text is the program's text in code page 932 (Windows-31J), the code
// page that its files and parsers use on every platform; wide text is UTF-16,
// as the window's controls hold it. Lengths and positions of narrow text count
// bytes.
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

using NarrowText = std::string;
using WideText = std::u16string;

// A character that code page 932 cannot represent becomes "?".
NarrowText ToNarrow(std::u16string_view wide);

// A byte sequence that is not valid code page 932 becomes U+FFFD per byte.
WideText ToWide(std::string_view narrow);

// Each byte as the code unit of the same value: for text known to be ASCII,
// such as digits and mnemonics, with no table look-up.
WideText WidenAscii(std::string_view ascii);

// True when every character of the text has a code page 932 form, so that
// ToNarrow loses nothing.
bool IsNarrowRepresentable(std::u16string_view wide);

}  // namespace pelmora
