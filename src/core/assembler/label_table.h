// The labels of a program: each label's text to the index of the line that
// defines it, and so to the address of that line's word.
#pragma once

#include <map>

#include "core/cell.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// Label text (narrow, compared byte by byte) to the index of the line that
// defines it; the last definition wins.
using LabelTable = std::map<NarrowText, Cell>;

}  // namespace pelmora
