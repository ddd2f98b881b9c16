// An assignment: the cases that a teacher's TOML file sets for every
// student's program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/platform.h"
#include "core/grading/file_outcome.h"
#include "core/grading/word_target.h"

namespace pelmora {

// A word expected to hold a value at the end of a case.
struct WordCheck {
  WordTarget Target;
  Cell Expected = 0;
  std::string Written;  // the value as the file writes it: 5, "$FFFB"
};

struct AssignmentCase {
  std::string Name;
  std::vector<WordSetting> Set;                // words set after assembly
  std::vector<WordCheck> Expect;               // words compared at the end
  WordTarget Start;                            // where start runs from; address 0 unless given
  FileOutcome Outcome = FileOutcome::Stopped;  // how the run must end
  std::optional<Cell> Accumulator;
  std::optional<Cell> ProgramCounter;  // the program counter cell at the end
  std::optional<std::uint64_t> InstructionsAtMost;
  std::uint64_t Points = 1;  // what passing the case is worth
  // The values as the file writes them (3, "$FFF8"): each of Set's, in its
  // order, and the accumulator's and the program counter's.
  std::vector<std::string> SetWritten;
  std::string AccumulatorWritten;
  std::string ProgramCounterWritten;
};

struct Assignment {
  std::string Title;
  std::string Description;  // text for the student, in one or more paragraphs
  std::uint64_t InstructionLimit = 0;
  // 16: values are compared in the low 16 bits, as the window's rows show
  // them; 32: as whole cells.
  int Words = 32;
  // Model solutions, as the file writes their paths (relative to it).
  std::vector<std::string> Models;
  std::vector<AssignmentCase> Cases;
  bool HasPoints = false;  // some case gives its points; otherwise each is worth 1
};

// An assignment file that cannot be used. The message is
// "file:line:column: what is wrong", the position as the TOML reader gives it.
class AssignmentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most that an assignment file may hold, and the most parts of a dotted
// key or table header; past them the file is refused before it is parsed.
inline constexpr std::size_t kAssignmentSizeLimit = 1 << 20;
inline constexpr std::size_t kDottedPartsLimit = 64;

// The text of an assignment file named sourceName (UTF-8 TOML). Throws
// AssignmentError.
Assignment ParseAssignment(std::string_view text, const std::string& sourceName);

// Reads and parses the file. Throws FileError or AssignmentError; running out
// of memory is a FileError ("メモリーが足りません"), as for a student's file.
Assignment ReadAssignment(const std::filesystem::path& path, Platform& platform = SystemPlatform());

}  // namespace pelmora
