// Splitting one source line into label, mnemonic and operand.
#pragma once

#include <string_view>

#include "core/text/narrow_text.h"

namespace pelmora {

struct SourceLineParts {
  NarrowText Label;
  NarrowText Mnemonic;  // empty on a data line
  NarrowText Operand;
};

// The split that stands is the first occurrence of the last mnemonic, in
// table order, found anywhere in the line; a line without one is a data line,
// split at its first space with its label untrimmed. Occurrences are searched
// character by character, so a mnemonic is never matched inside or across a
// double-byte character, and every cut falls where the found text begins.
SourceLineParts SplitSourceLine(std::string_view line);

}  // namespace pelmora
