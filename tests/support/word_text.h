// A word as the accumulator and program counter fields show it.
#pragma once

#include "core/cell.h"
#include "core/text/narrow_text.h"
#include "core/text/number_text.h"

namespace pelmora::testing_support {

inline WideText Word(Cell value) { return WidenAscii(FormatWord(value)); }

}  // namespace pelmora::testing_support
