// Whether a memory word is read as data or as an instruction: by the kind of
// the source line that the last assembly read for it. A word changed by a
// store or a patch keeps its line's kind, as a table walk's changed
// instruction word is still an instruction.
#pragma once

#include <cstddef>

#include "core/cell.h"
#include "core/machine/address_set.h"

namespace pelmora {

enum class WordKind {
  Data,         // its line is a data line
  Instruction,  // its line holds one of the seven mnemonics
  Unknown,      // no line of the last assembly wrote it
};

class WordKinds {
 public:
  // Before any assembly: every word unknown.
  WordKinds() = default;
  // The first `lineCount` words came from lines; those in `instructions`
  // from instruction lines.
  WordKinds(const AddressSet& instructions, std::size_t lineCount)
      : instructions_(instructions), lineCount_(lineCount) {}

  WordKind Of(Cell address) const {
    if (address < 0 || static_cast<std::size_t>(address) >= lineCount_) return WordKind::Unknown;
    return instructions_.Contains(address) ? WordKind::Instruction : WordKind::Data;
  }
  bool operator==(const WordKinds&) const = default;

 private:
  AddressSet instructions_;
  std::size_t lineCount_ = 0;
};

}  // namespace pelmora
