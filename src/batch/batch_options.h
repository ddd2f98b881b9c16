// The command line of pelmora-run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "core/grading/word_target.h"
#include "core/machine/run_commands.h"
#include "core/text/narrow_text.h"

namespace pelmora::batch {

// A change to memory after assembly: a memory patch field text, or a word
// set by label or address.
using MemoryEdit = std::variant<WideText, WordSetting>;

struct BatchOptions {
  // The program counter field's text before the first start or step; the
  // assembler leaves sixteen zeros there when it is absent. Always one that
  // the field accepts.
  std::optional<WideText> ProgramCounterText;
  // --patch and --set in the order given; every patch text is one that the
  // patch command accepts.
  std::vector<MemoryEdit> Edits;
  std::optional<std::uint64_t> Steps;
  std::uint64_t InstructionLimit = kDefaultInstructionLimit;
  std::optional<std::string> AssignmentFile;  // grade the files instead of reporting runs
  bool Json = false;
  bool Csv = false;
  std::optional<std::string> FeedbackDirectory;  // one feedback text per student file there
  std::optional<std::string> TraceCase;          // trace this case of the one file instead
  std::uint64_t TraceLimit = 1000;               // the traced instructions at most
  bool Similar = false;                          // report groups of alike files
  std::vector<std::string> Models;               // model solutions for --similar
  std::optional<std::string> XlsxFile;           // the class as a spreadsheet
  bool Help = false;
  bool Version = false;
  std::vector<std::string> Files;
};

// An option that pelmora-run knows: its name, the short name beside it, and
// whether it takes a value. The reader refuses any other.
struct BatchOption {
  std::string_view Name;
  std::string_view ShortName;
  bool TakesValue = false;
};

inline constexpr std::array kBatchOptions = {
    BatchOption{"--pc", "", true},
    BatchOption{"--patch", "", true},
    BatchOption{"--set", "", true},
    BatchOption{"--steps", "", true},
    BatchOption{"--max-instructions", "", true},
    BatchOption{"--json", "", false},
    BatchOption{"--assignment", "", true},
    BatchOption{"--csv", "", false},
    BatchOption{"--feedback", "", true},
    BatchOption{"--xlsx", "", true},
    BatchOption{"--similar", "", false},
    BatchOption{"--model", "", true},
    BatchOption{"--trace", "", true},
    BatchOption{"--trace-limit", "", true},
    BatchOption{"--help", "-h", false},
    BatchOption{"--version", "", false},
};

// A command line that cannot be used; the message says why (UTF-8).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name (UTF-8). Options may stand
// before, between or after the files; "--" ends the options. Options take
// their value as the next argument or after "=". Throws UsageError, also for
// a --pc, --patch or --set text that no program could use, and for run
// options beside --assignment.
BatchOptions ParseBatchOptions(const std::vector<std::string>& args);

}  // namespace pelmora::batch
