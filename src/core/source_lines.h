// The lines of a program's whole text, as the assembler reads them: lines
// separated by CR LF, no empty line after a final line break, no lines in an
// empty text. The window and the command-line runner both read programs so.
#pragma once

#include <vector>

#include "narrow_text.h"

namespace pelmora {

std::vector<WideText> SplitSourceLines(std::u16string_view text);

}  // namespace pelmora
