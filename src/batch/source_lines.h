// The source pane's line model for a whole text: lines separated by CR LF, no
// empty line after a final line break, no lines in an empty text.
#pragma once

#include <vector>

#include "core/narrow_text.h"

namespace pelmora::batch {

std::vector<WideText> SplitSourceLines(std::u16string_view text);

}  // namespace pelmora::batch
