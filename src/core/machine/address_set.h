// A set of memory addresses, one bit each: the words a command stored or a
// view must redraw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/machine/machine.h"

namespace pelmora {

class AddressSet {
 public:
  void Add(Cell address) {
    const auto a = static_cast<std::uint32_t>(address);
    words_[a >> 6] |= std::uint64_t{1} << (a & 63);
  }
  bool Contains(Cell address) const {
    const auto a = static_cast<std::uint32_t>(address);
    return a < kMemorySize && (words_[a >> 6] >> (a & 63) & 1) != 0;
  }
  bool Empty() const {
    for (const std::uint64_t word : words_) {
      if (word != 0) return false;
    }
    return true;
  }
  AddressSet& operator|=(const AddressSet& other) {
    for (std::size_t i = 0; i < words_.size(); ++i) words_[i] |= other.words_[i];
    return *this;
  }
  bool operator==(const AddressSet&) const = default;

 private:
  std::array<std::uint64_t, kMemorySize / 64> words_{};
};

}  // namespace pelmora
