#include "core/cycle/cycle_strip.h"

#include <algorithm>

#include "core/machine/machine.h"

namespace pelmora {

std::vector<Cell> StripAddresses(std::optional<Cell> fetchAddress, std::optional<Cell> operand) {
  std::vector<Cell> addresses;
  for (const std::optional<Cell> centre : {fetchAddress, operand}) {
    // A fetch from a register cell has no word of memory to show.
    if (!centre || *centre >= static_cast<Cell>(kMemorySize)) continue;
    for (Cell a = *centre - kStripNeighbours; a <= *centre + kStripNeighbours; ++a) {
      if (a >= 0 && a < static_cast<Cell>(kMemorySize)) addresses.push_back(a);
    }
  }
  std::sort(addresses.begin(), addresses.end());
  addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
  return addresses;
}

}  // namespace pelmora
