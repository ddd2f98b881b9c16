// The limit for the run figures: the plainest interpreter of the machine, one
// flat switch over the same 8194 cells, with the registers in locals.
#pragma once

#include <array>
#include <cstdint>

namespace pelmora_bench {

using Cells = std::array<std::int32_t, 8194>;

// Runs from the program counter cell until a stop or a code-0 word, or until
// the program counter leaves memory; returns the number of words executed.
std::uint64_t RunReferenceLoop(Cells& cells);

// The same, ending also after `limit` words, for the endless loop.
std::uint64_t RunReferenceLoop(Cells& cells, std::uint64_t limit);

}  // namespace pelmora_bench
