// A cell is the machine's storage unit: a 32-bit signed two's-complement
// integer. Arithmetic on cells wraps modulo 2^32; it is done in unsigned
// 32-bit arithmetic so that it never has undefined behaviour.
#pragma once

#include <cstdint>

namespace pelmora {

using Cell = std::int32_t;

constexpr Cell WrapAdd(Cell a, Cell b) {
  return static_cast<Cell>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr Cell WrapSubtract(Cell a, Cell b) {
  return static_cast<Cell>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr Cell WrapMultiply(Cell a, Cell b) {
  return static_cast<Cell>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace pelmora
