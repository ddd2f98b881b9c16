// What both front ends show the same way: the memory view's rows and its
// scroll range, the slow run's pace, the patch field's first text and the
// cursor-line test of the run to a line.
#pragma once

#include <cstddef>

#include "core/machine/machine.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// The memory view shows sixteen rows; its last position shows 8176 to 8191.
inline constexpr int kViewRows = 16;
inline constexpr int kFirstViewPosition = 0;
inline constexpr int kLastViewPosition = static_cast<int>(kMemorySize) - kViewRows;

// The slow run's pace: about four instructions a second.
inline constexpr int kSlowRunMilliseconds = 250;

// The patch field's text at the start: address 0 and the word 0.
WideText FirstPatchText();

// A source line can be run to when its address lies in memory.
constexpr bool CanRunToLine(std::size_t line) { return line < kMemorySize; }

}  // namespace pelmora
