// The program source file format: the source pane's whole text, lines
// separated by CR LF, in code page 932 without a byte order mark.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/narrow_text.h"

namespace pelmora {

// Decodes a file's bytes: FF FE is UTF-16 little-endian, FE FF UTF-16
// big-endian, EF BB BF UTF-8, anything else code page 932. Invalid bytes are
// replaced, a single byte left at the end of UTF-16 is ignored, and every
// line break (CR LF, lone LF, lone CR) becomes CR LF.
WideText DecodeSourceFile(std::string_view bytes);

// Encodes the pane's text as it stands, in code page 932. A text that code
// page 932 cannot represent in full is written as UTF-8 with its byte order
// mark instead, so that nothing is lost.
std::string EncodeSourceFile(std::u16string_view text);

// The lines of a program's whole text, as the assembler reads them: lines
// separated by CR LF, no empty line after a final line break, no lines in an
// empty text. The window and the command-line runner both read programs so.
std::vector<WideText> SplitSourceLines(std::u16string_view text);

}  // namespace pelmora
