// The strip of memory a cycle view draws beside the registers: the word at
// the program counter and the operand's word, each with its neighbours.
#pragma once

#include <optional>
#include <vector>

#include "core/cell.h"

namespace pelmora {

// Words shown on each side of a word the instruction uses.
constexpr Cell kStripNeighbours = 1;

// The strip's addresses in rising order, within memory, each once.
std::vector<Cell> StripAddresses(std::optional<Cell> fetchAddress, std::optional<Cell> operand);

}  // namespace pelmora
