/*
 * Reads an assignment written in TOML into an Assignment. ParseAssignment parses the text and
 * turns a parse error into an AssignmentError that carries the file name, line and column.
 * AssignmentReader then walks the root table and each [[case]] table, filling defaults first and
 * overwriting them key by key. Each refusal from the reader goes through Fail, which throws at the
 * position of the offending node, so the first bad key or value stops the whole read.
 * ReadAssignment only adds the reading of the file's bytes, using the file name as the source
 * name.
 */
#include "batch/assignment.h"

#include <toml++/toml.h>

#include <array>
#include <filesystem>
#include <set>

#include "batch/file_name_text.h"
#include "core/files/file_bytes.h"
#include "core/machine/run_cycle.h"

namespace pelmora::batch {
namespace {

constexpr std::int64_t kMaxPoints = 1000000;

// The run outcomes that a case can expect.
constexpr std::array kCaseOutcomes = {FileOutcome::Stopped, FileOutcome::NoInstruction,
                                      FileOutcome::Limit, FileOutcome::InvalidProgramCounter};

// Builds "name:line:column: what", with the name passed through FileNameText and both numbers as
// given by toml++.
AssignmentError PositionedError(const std::string& sourceName, const toml::source_position& at,
                                std::string_view what) {
  return AssignmentError(FileNameText(sourceName) + ':' + std::to_string(at.line) + ':' +
                         std::to_string(at.column) + ": " + std::string(what));
}

class AssignmentReader {
 public:
  explicit AssignmentReader(std::string sourceName) : sourceName_(std::move(sourceName)) {}

  // Keys are handled in the table's order, and max-instructions keeps kDefaultInstructionLimit
  // unless it is written. A key written twice never gets here, because TOML parsing refuses it.
  // The emptiness check after the loop refuses a file with no case key at all.
  Assignment Read(const toml::table& root) {
    Assignment assignment;
    assignment.InstructionLimit = kDefaultInstructionLimit;
    for (const auto& [key, node] : root) {
      if (key == "title") {
        assignment.Title = String(node, "title");
      } else if (key == "max-instructions") {
        assignment.InstructionLimit = Count(node, "max-instructions");
      } else if (key == "case") {
        ReadCases(node, assignment);
      } else {
        Fail(key.source(), UnknownKey(key));
      }
    }
    if (assignment.Cases.empty()) {
      Fail(root.source(), "ケースがありません: [[case]] を 1 つ以上書いてください");
    }
    return assignment;
  }

 private:
  // Being [[noreturn]] lets String, Integer, Value, Target, Table and Outcome end without a return
  // after calling it.
  [[noreturn]] void Fail(const toml::source_region& where, std::string_view what) const {
    throw PositionedError(sourceName_, where.begin, what);
  }

  static std::string UnknownKey(const toml::key& key) {
    return "知らないキーです: " + std::string(key.str());
  }

  // There is no conversion between kinds: an integer where a string is wanted is refused, and
  // Integer likewise refuses a string.
  std::string String(const toml::node& node, std::string_view key) const {
    if (const auto* text = node.as_string()) return text->get();
    Fail(node.source(), std::string(key) + " は文字列で書きます");
  }

  std::int64_t Integer(const toml::node& node, std::string_view key) const {
    if (const auto* value = node.as_integer()) return value->get();
    Fail(node.source(), std::string(key) + " は整数で書きます");
  }

  // Zero is accepted and only negatives are refused, so the cast to unsigned cannot wrap.
  std::uint64_t Count(const toml::node& node, std::string_view key) const {
    const std::int64_t value = Integer(node, key);
    if (value < 0) Fail(node.source(), std::string(key) + " は 0 以上です");
    return static_cast<std::uint64_t>(value);
  }

  // Bounded so that a class's sums stay exact, also as spreadsheet numbers.
  std::uint64_t Points(const toml::node& node) const {
    const std::int64_t value = Integer(node, "points");
    if (value < 1 || value > kMaxPoints) {
      Fail(node.source(), "points は 1〜" + std::to_string(kMaxPoints) + " の整数です");
    }
    return static_cast<std::uint64_t>(value);
  }

  // An integer, or a string written as a data line's operand ("$FFFF"); in
  // both forms the data line's rule decides.
  Cell Value(const toml::node& node, std::string_view key) const {
    // An integer is turned back into decimal text, so 16 and "16" reach ReadWordValue as the same
    // text.
    std::string text;
    if (const auto* value = node.as_integer()) {
      text = std::to_string(value->get());
    } else if (const auto* written = node.as_string()) {
      text = written->get();
    } else {
      Fail(node.source(), std::string(key) + " の値は整数で書きます");
    }
    // A WordTargetError is rethrown at the value's position, prefixed with the key it belongs to.
    try {
      return ReadWordValue(text);
    } catch (const WordTargetError& error) {
      Fail(node.source(), std::string(key) + ": " + error.what());
    }
  }

  // The position is passed separately, so an error points at the set or expect key itself, or at
  // the start value.
  WordTarget Target(std::string_view name, const toml::source_region& where) const {
    try {
      return ReadWordTarget(name);
    } catch (const WordTargetError& error) {
      Fail(where, std::string(name) + ": " + error.what());
    }
  }

  const toml::table& Table(const toml::node& node, std::string_view key) const {
    if (const auto* table = node.as_table()) return *table;
    Fail(node.source(), std::string(key) + " は { ラベル = 値 } の表で書きます");
  }

  // The name set is local to this one array, which is the file's only case key. Each unnamed case
  // gets its index from the count already read, so a case explicitly named "ケース 2" clashes with
  // the second unnamed case.
  void ReadCases(const toml::node& node, Assignment& assignment) const {
    const auto* cases = node.as_array();
    if (!cases || !cases->is_array_of_tables()) {
      Fail(node.source(), "case は [[case]] の表の並びで書きます");
    }
    std::set<std::string> names;
    for (const toml::node& item : *cases) {
      // The dereference relies on is_array_of_tables above, which has already made every item a
      // table.
      AssignmentCase entry = ReadCase(*item.as_table(), assignment.Cases.size());
      if (!names.insert(entry.Name).second) {
        Fail(item.source(), "同じ名前のケースが 2 つあります: " + entry.Name);
      }
      assignment.Cases.push_back(std::move(entry));
    }
  }

  // By default the run starts at address 0, named "0". The set and expect entries keep the order
  // of their table's keys.
  AssignmentCase ReadCase(const toml::table& table, std::size_t index) const {
    AssignmentCase entry;
    entry.Name = "ケース " + std::to_string(index + 1);
    entry.Start.Name = "0";
    entry.Start.Address = 0;
    for (const auto& [key, node] : table) {
      if (key == "name") {
        entry.Name = String(node, "name");
      } else if (key == "set") {
        for (const auto& [name, value] : Table(node, "set")) {
          entry.Set.push_back({Target(name.str(), name.source()), Value(value, name.str())});
        }
      } else if (key == "expect") {
        for (const auto& [name, value] : Table(node, "expect")) {
          entry.Expect.push_back({Target(name.str(), name.source()), Value(value, name.str())});
        }
      } else if (key == "start") {
        // An integer start is turned into decimal text and read like the string form, so start =
        // 16 and start = "16" give the same target.
        entry.Start = node.is_integer()
                          ? Target(std::to_string(Integer(node, "start")), node.source())
                          : Target(String(node, "start"), node.source());
      } else if (key == "outcome") {
        entry.Outcome = Outcome(node);
      } else if (key == "accumulator") {
        entry.Accumulator = Value(node, "accumulator");
      } else if (key == "program-counter") {
        entry.ProgramCounter = Value(node, "program-counter");
      } else if (key == "instructions-at-most") {
        entry.InstructionsAtMost = Count(node, "instructions-at-most");
      } else if (key == "points") {
        entry.Points = Points(node);
      } else {
        Fail(key.source(), UnknownKey(key));
      }
    }
    return entry;
  }

  // Only the four names in kCaseOutcomes match. On a miss, the message lists them comma-separated
  // in kCaseOutcomes order, followed by the name that was written.
  FileOutcome Outcome(const toml::node& node) const {
    const std::string name = String(node, "outcome");
    std::string known;
    for (const FileOutcome outcome : kCaseOutcomes) {
      if (OutcomeName(outcome) == name) return outcome;
      known += (known.empty() ? "" : ", ") + std::string(OutcomeName(outcome));
    }
    Fail(node.source(), "outcome は " + known + " のどれかです: " + name);
  }

  std::string sourceName_;
};

}  // namespace

Assignment ParseAssignment(std::string_view text, const std::string& sourceName) {
  toml::table root;
  try {
    root = toml::parse(text, sourceName);
  } catch (const toml::parse_error& error) {
    // The parse error's begin position is used, so the message points where toml++ found the
    // fault.
    throw PositionedError(sourceName, error.source().begin, error.description());
  }
  return AssignmentReader(sourceName).Read(root);
}

Assignment ReadAssignment(const std::string& fileName) {
  return ParseAssignment(ReadFileBytes(std::filesystem::path(fileName)), fileName);
}

}  // namespace pelmora::batch
