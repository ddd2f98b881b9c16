// The command line of pelmora-run.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/machine/run_cycle.h"
#include "core/text/narrow_text.h"

namespace pelmora::batch {

struct BatchOptions {
  // The program counter field's text before the first start or step; the
  // assembler leaves sixteen zeros there when it is absent.
  std::optional<WideText> ProgramCounterText;
  std::vector<WideText> Patches;  // memory patch field texts, in order
  std::optional<std::uint64_t> Steps;
  std::uint64_t InstructionLimit = kDefaultInstructionLimit;
  bool Json = false;
  bool Help = false;
  bool Version = false;
  std::vector<std::string> Files;
};

// A command line that cannot be used; the message says why (UTF-8).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name (UTF-8). Options may stand
// before, between or after the files; "--" ends the options. Options take
// their value as the next argument or after "=". Throws UsageError.
BatchOptions ParseBatchOptions(const std::vector<std::string>& args);

}  // namespace pelmora::batch
