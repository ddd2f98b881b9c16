// The three text primitives of the assembler. Positions count from 1, in a
// signed type as wide as a text's size, so that neither a text of 2 GiB nor
// a count of -1 overflows.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/text/narrow_text.h"

namespace pelmora {

// The min(count, L - index + 1) bytes from byte position `index`; an index
// below 1 is taken as 1 (count unchanged); empty when L < index or count < 1.
NarrowText SubText(std::string_view text, std::ptrdiff_t index, std::ptrdiff_t count);

// Removes every leading and trailing character whose code is 0x20 or less.
// Works on the wide form of the text.
NarrowText TrimText(std::string_view text);

// Position, in UTF-16 code units from 1, of the first occurrence of the
// pattern in the wide form of the text; 0 when it is absent or either text is
// empty.
std::ptrdiff_t FindText(std::string_view pattern, std::string_view text);

}  // namespace pelmora
