// The seven mnemonics in table order; their order decides the line split, and
// the n-th carries operation code n.
#pragma once

#include <array>
#include <string_view>

namespace pelmora {

struct Mnemonic {
  std::string_view Text;
  int OperationCode;
};

inline constexpr std::array<Mnemonic, 7> kMnemonics{{
    {"load", 1},
    {"store", 2},
    {"add", 3},
    {"subtract", 4},
    {"stop", 5},
    {"jump", 6},
    {"jump minus", 7},
}};

}  // namespace pelmora
