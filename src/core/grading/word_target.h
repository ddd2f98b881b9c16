// A memory word named by --set or an assignment: an address written in
// digits, or a label of the student's program; and the value given for it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/assembler/label_table.h"
#include "core/cell.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// A name or value that no program could make sense of; the message is the
// reason, in Japanese, for the caller to put behind the text it names.
class WordTargetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why an address is refused: it is outside memory.
inline constexpr std::string_view kAddressRangeReason = "番地は 0〜8191 です";

struct WordTarget {
  std::string Name;             // as written (UTF-8), for reports
  std::optional<Cell> Address;  // for a name made of digits: the address
  NarrowText Label;             // otherwise the label, in code page 932
};

// A name made of the digits 0 to 9 is an address from 0 to 8191, the line
// index of its word; any other name is a label. Throws WordTargetError for
// an empty name, an address outside memory and a label that code page 932
// cannot write (no program line can define it).
WordTarget ReadWordTarget(std::string_view utf8Name);

// The word's address in this program, or nothing when it lacks the label.
std::optional<Cell> ResolveWordTarget(const WordTarget& target, const LabelTable& labels);

// "ラベル Sum がありません"
std::string MissingLabelReason(const WordTarget& target);

// A value as a data line holds it: a signed decimal in the 32-bit range
// (or a hexadecimal number as a data line writes it). Throws
// WordTargetError.
Cell ReadWordValue(std::string_view text);

// A word setting: the target gets the value after assembly.
struct WordSetting {
  WordTarget Target;
  Cell Value = 0;
};

}  // namespace pelmora
