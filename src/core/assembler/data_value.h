// The value of a data line's operand.
#pragma once

#include <string_view>

#include "core/cell.h"

namespace pelmora {

// An optional sign, then either a hexadecimal number behind "$", "x", "X",
// "0x" or "0X" (at most eight significant digits, read as a 32-bit pattern
// and negated after a minus sign), or a decimal number in the signed 32-bit
// range. Throws ConversionError on anything else, the empty text included.
Cell ParseDataValue(std::string_view operand);

}  // namespace pelmora
