// The one failure that the program's text parsers throw. Callers catch it
// around their parse calls and write a fixed message of their own; its own
// text is for developers only.
#pragma once

#include <stdexcept>

namespace pelmora {

class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pelmora
