// The seven mnemonics in table order; their order decides the line split, and
// the n-th carries operation code n.
#pragma once

#include <array>
#include <string_view>

#include "core/machine/machine.h"

namespace pelmora {

struct Mnemonic {
  std::string_view Text;
  Operation Code;
};

inline constexpr std::array<Mnemonic, 7> kMnemonics{{
    {"load", Operation::Load},
    {"store", Operation::Store},
    {"add", Operation::Add},
    {"subtract", Operation::Subtract},
    {"stop", Operation::Stop},
    {"jump", Operation::Jump},
    {"jump minus", Operation::JumpMinus},
}};

}  // namespace pelmora
