/*
 * Runs a minimal interpreter over 8194 ints: cells 0 to 8191 are memory, 8192 holds the
 * accumulator and 8193 the program counter. Both registers live in locals during the run and are
 * written back on every exit. The template flag compiles the limit check in or out, so the
 * unlimited loop pays nothing for it.
 */
#include "reference_loop.h"

namespace pelmora_bench {
namespace {

// Compiled on its own, out of line, as the core's run loop is, so that both
// meet the same code placement.
template <bool Limited>
std::uint64_t Run(Cells& cells, std::uint64_t limit) {
  std::int32_t* const m = cells.data();
  std::int32_t acc = m[8192];
  std::int32_t pc = m[8193];
  std::uint64_t count = 0;
  // The unsigned cast makes a negative program counter leave the loop as well as one past 8191.
  while (static_cast<std::uint32_t>(pc) < 8192) {
    if constexpr (Limited) {
      // The check comes before the fetch, so exactly `limit` words run before it ends.
      if (count == limit) break;
    }
    const std::int32_t word = m[pc];
    // Thirteen bits reach 0 to 8191, so every access stays within memory and never touches the
    // register cells.
    const std::int32_t address = word & 0x1FFF;
    ++count;
    switch ((word >> 13) & 7) {
      case 1:
        acc = m[address];
        ++pc;
        break;
      case 2:
        m[address] = acc;
        ++pc;
        break;
      case 3:
        // The addition and subtraction go through unsigned values so that overflow wraps instead
        // of being undefined.
        acc = static_cast<std::int32_t>(static_cast<std::uint32_t>(acc) +
                                        static_cast<std::uint32_t>(m[address]));
        ++pc;
        break;
      case 4:
        acc = static_cast<std::int32_t>(static_cast<std::uint32_t>(acc) -
                                        static_cast<std::uint32_t>(m[address]));
        ++pc;
        break;
      case 6:
        pc = address;
        break;
      case 7:
        pc = acc < 0 ? address : pc + 1;
        break;
      // A stopping word still counts, so a countdown's final stop is included in the total.
      default:  // 0 and 5: no instruction, stop
        m[8192] = acc;
        m[8193] = pc;
        return count;
    }
  }
  m[8192] = acc;
  m[8193] = pc;
  return count;
}

}  // namespace

std::uint64_t RunReferenceLoop(Cells& cells) { return Run<false>(cells, 0); }

std::uint64_t RunReferenceLoop(Cells& cells, std::uint64_t limit) {
  return Run<true>(cells, limit);
}

}  // namespace pelmora_bench
