#include "core/grading/assignment.h"

#include <toml++/toml.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <new>
#include <set>

#include "core/files/file_bytes.h"
#include "core/grading/toml_syntax_text.h"
#include "core/machine/run_commands.h"
#include "core/text/file_name_text.h"

namespace pelmora {
namespace {

constexpr std::int64_t kMaxPoints = 1000000;

// The run outcomes that a case can expect.
constexpr std::array kCaseOutcomes = {FileOutcome::Stopped, FileOutcome::NoInstruction,
                                      FileOutcome::Limit, FileOutcome::InvalidProgramCounter};

// The message goes to standard error only, so it is written for people.
AssignmentError PositionedError(const std::string& sourceName, std::size_t line, std::size_t column,
                                std::string_view what) {
  return AssignmentError(ShownFileName(sourceName) + ':' + std::to_string(line) + ':' +
                         std::to_string(column) + ": " + EscapedText(what));
}

AssignmentError PositionedError(const std::string& sourceName, const toml::source_position& at,
                                std::string_view what) {
  return PositionedError(sourceName, at.line, at.column, what);
}

AssignmentError TooLargeError(const std::string& sourceName) {
  return PositionedError(
      sourceName, 1, 1,
      "課題ファイルが大きすぎます（" + std::to_string(kAssignmentSizeLimit >> 20) + " MB まで）");
}

// Finds the first dotted key or table header of more parts than
// kDottedPartsLimit ("a.b.c" has three), which the TOML reader would follow
// one recursion per part until the stack runs out. Strings and comments are
// skipped, so that a dot inside them counts for nothing. Lines and columns
// count from 1, columns in characters, as the TOML reader counts them.
class DottedKeyScan {
 public:
  explicit DottedKeyScan(std::string_view text) : text_(text) {}

  // The line and column where the first such key begins.
  std::optional<std::pair<std::size_t, std::size_t>> FindTooManyParts() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '#') {
        while (at_ < text_.size() && text_[at_] != '\n') Advance();
      } else if (c == '"' || c == '\'') {
        if (Part()) return chainStart_;
        SkipString(c);
      } else if (IsBareKeyCharacter(c)) {
        if (Part()) return chainStart_;
        while (at_ < text_.size() && IsBareKeyCharacter(text_[at_])) Advance();
      } else if (c == '.') {
        afterDot_ = parts_ != 0 && !afterDot_;
        if (!afterDot_) parts_ = 0;
        Advance();
      } else {
        // Blanks may stand around the dots; anything else ends the key.
        if (c != ' ' && c != '\t') {
          parts_ = 0;
          afterDot_ = false;
        }
        Advance();
      }
    }
    return std::nullopt;
  }

 private:
  static bool IsBareKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  }

  // A part begins here; true when its key now has too many.
  bool Part() {
    if (afterDot_) {
      ++parts_;
    } else {
      parts_ = 1;
      chainStart_ = {line_, column_};
    }
    afterDot_ = false;
    return parts_ > kDottedPartsLimit;
  }

  void Advance() {
    const auto byte = static_cast<unsigned char>(text_[at_++]);
    if (byte == '\n') {
      ++line_;
      column_ = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++column_;  // UTF-8 continuation bytes belong to the character before
    }
  }

  bool StartsWith(std::string_view what) const { return text_.substr(at_).starts_with(what); }

  // From the opening quote past the closing one. A one-line string also ends
  // at the line's end, where the TOML reader finds its fault.
  void SkipString(char quote) {
    const std::string delimiter(3, quote);
    const bool multiLine = StartsWith(delimiter);
    const std::size_t quotes = multiLine ? 3 : 1;
    for (std::size_t i = 0; i < quotes; ++i) Advance();
    while (at_ < text_.size()) {
      if (multiLine ? StartsWith(delimiter) : text_[at_] == quote) {
        for (std::size_t i = 0; i < quotes; ++i) Advance();
        return;
      }
      if (!multiLine && text_[at_] == '\n') return;
      // Only basic strings have escapes; a backslash takes the next byte.
      if (quote == '"' && text_[at_] == '\\' && at_ + 1 < text_.size()) Advance();
      Advance();
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t column_ = 1;
  std::size_t parts_ = 0;  // of the key being read
  bool afterDot_ = false;  // a dot followed the last part
  std::pair<std::size_t, std::size_t> chainStart_;
};

// A file that the TOML reader must not be given.
void CheckShape(std::string_view text, const std::string& sourceName) {
  if (text.size() > kAssignmentSizeLimit) throw TooLargeError(sourceName);
  if (const auto at = DottedKeyScan(text).FindTooManyParts()) {
    throw PositionedError(sourceName, at->first, at->second,
                          "ドットで区切ったキーの部分が多すぎます（" +
                              std::to_string(kDottedPartsLimit) + " 個まで）");
  }
}

class AssignmentReader {
 public:
  explicit AssignmentReader(std::string sourceName) : sourceName_(std::move(sourceName)) {}

  Assignment Read(const toml::table& root) {
    Assignment assignment;
    assignment.InstructionLimit = kDefaultInstructionLimit;
    for (const auto& [key, node] : root) {
      if (key == "title") {
        assignment.Title = String(node, "title");
      } else if (key == "description") {
        assignment.Description = String(node, "description");
      } else if (key == "max-instructions") {
        assignment.InstructionLimit = Count(node, "max-instructions");
      } else if (key == "words") {
        assignment.Words = Words(node);
      } else if (key == "case") {
        ReadCases(node, assignment);
      } else {
        Fail(key.source(), UnknownKey(key));
      }
    }
    if (assignment.Cases.empty()) {
      Fail(root.source(), "ケースがありません: [[case]] を 1 つ以上書いてください");
    }
    assignment.HasPoints = hasPoints_;
    return assignment;
  }

 private:
  [[noreturn]] void Fail(const toml::source_region& where, std::string_view what) const {
    throw PositionedError(sourceName_, where.begin, what);
  }

  static std::string UnknownKey(const toml::key& key) {
    return "知らないキーです: " + std::string(key.str());
  }

  std::string String(const toml::node& node, std::string_view key) const {
    if (const auto* text = node.as_string()) return text->get();
    Fail(node.source(), std::string(key) + " は文字列で書きます");
  }

  std::int64_t Integer(const toml::node& node, std::string_view key) const {
    if (const auto* value = node.as_integer()) return value->get();
    Fail(node.source(), std::string(key) + " は整数で書きます");
  }

  int Words(const toml::node& node) const {
    const std::int64_t value = Integer(node, "words");
    if (value != 16 && value != 32) Fail(node.source(), "words は 16 か 32 です");
    return static_cast<int>(value);
  }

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
  // both forms the data line's rule decides. `written` takes the value as
  // the file writes it, a string in its quotes.
  Cell Value(const toml::node& node, std::string_view key, std::string* written = nullptr) const {
    std::string text;
    if (const auto* value = node.as_integer()) {
      text = std::to_string(value->get());
      if (written) *written = IntegerAsWritten(*value);
    } else if (const auto* string = node.as_string()) {
      text = string->get();
      if (written) *written = '"' + text + '"';
    } else {
      Fail(node.source(), std::string(key) + " の値は整数で書きます");
    }
    try {
      return ReadWordValue(text);
    } catch (const WordTargetError& error) {
      Fail(node.source(), std::string(key) + ": " + error.what());
    }
  }

  // An integer in the base the file writes it in: 0xFFF8, 0o17, 0b101, 12.
  static std::string IntegerAsWritten(const toml::value<std::int64_t>& value) {
    const auto number = static_cast<std::uint64_t>(value.get());
    const auto digits = [number](unsigned base, std::string_view prefix) {
      std::string text;
      std::uint64_t rest = number;
      do {
        text.insert(text.begin(), "0123456789ABCDEF"[rest % base]);
        rest /= base;
      } while (rest != 0);
      return std::string(prefix) + text;
    };
    const toml::value_flags flags = value.flags();
    if (value.get() >= 0) {
      if (!!(flags & toml::value_flags::format_as_hexadecimal)) return digits(16, "0x");
      if (!!(flags & toml::value_flags::format_as_octal)) return digits(8, "0o");
      if (!!(flags & toml::value_flags::format_as_binary)) return digits(2, "0b");
    }
    return std::to_string(value.get());
  }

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

  void ReadCases(const toml::node& node, Assignment& assignment) {
    const auto* cases = node.as_array();
    if (!cases || !cases->is_array_of_tables()) {
      Fail(node.source(), "case は [[case]] の表の並びで書きます");
    }
    std::set<std::string> names;
    for (const toml::node& item : *cases) {
      AssignmentCase entry = ReadCase(*item.as_table(), assignment.Cases.size());
      if (!names.insert(entry.Name).second) {
        Fail(item.source(), "同じ名前のケースが 2 つあります: " + entry.Name);
      }
      assignment.Cases.push_back(std::move(entry));
    }
  }

  AssignmentCase ReadCase(const toml::table& table, std::size_t index) {
    AssignmentCase entry;
    entry.Name = "ケース " + std::to_string(index + 1);
    entry.Start.Name = "0";
    entry.Start.Address = 0;
    for (const auto& [key, node] : table) {
      if (key == "name") {
        entry.Name = String(node, "name");
        if (entry.Name.empty()) Fail(node.source(), "name が空です");
      } else if (key == "set") {
        for (const auto& [name, value] : Table(node, "set")) {
          std::string written;
          entry.Set.push_back(
              {Target(name.str(), name.source()), Value(value, name.str(), &written)});
          entry.SetWritten.push_back(std::move(written));
        }
      } else if (key == "expect") {
        for (const auto& [name, value] : Table(node, "expect")) {
          WordCheck check{Target(name.str(), name.source()), 0, {}};
          check.Expected = Value(value, name.str(), &check.Written);
          entry.Expect.push_back(std::move(check));
        }
      } else if (key == "start") {
        entry.Start = Start(node);
      } else if (key == "outcome") {
        entry.Outcome = Outcome(node);
      } else if (key == "accumulator") {
        entry.Accumulator = Value(node, "accumulator", &entry.AccumulatorWritten);
      } else if (key == "program-counter") {
        entry.ProgramCounter = Value(node, "program-counter", &entry.ProgramCounterWritten);
      } else if (key == "instructions-at-most") {
        entry.InstructionsAtMost = Count(node, "instructions-at-most");
      } else if (key == "points") {
        entry.Points = Points(node);
        hasPoints_ = true;
      } else {
        Fail(key.source(), UnknownKey(key));
      }
    }
    return entry;
  }

  // An address as an integer, or a label as a string; a negative integer is
  // no address, as 8192 is none.
  WordTarget Start(const toml::node& node) const {
    if (!node.is_integer()) return Target(String(node, "start"), node.source());
    const std::int64_t address = Integer(node, "start");
    if (address < 0) {
      Fail(node.source(), std::to_string(address) + ": " + std::string(kAddressRangeReason));
    }
    return Target(std::to_string(address), node.source());
  }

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
  bool hasPoints_ = false;  // a case gave its points
};

}  // namespace

Assignment ParseAssignment(std::string_view text, const std::string& sourceName) {
  CheckShape(text, sourceName);
  toml::table root;
  try {
    root = toml::parse(text, sourceName);
  } catch (const toml::parse_error& error) {
    const toml::source_position& at = error.source().begin;
    throw PositionedError(sourceName, at,
                          TomlSyntaxText(text, at.line, at.column, error.description()));
  }
  return AssignmentReader(sourceName).Read(root);
}

Assignment ReadAssignment(const std::filesystem::path& path) {
  const std::string fileName = path.string();
  // A file too large is refused before it is read.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kAssignmentSizeLimit) throw TooLargeError(fileName);
  try {
    return ParseAssignment(ReadFileBytes(path), fileName);
  } catch (const std::bad_alloc&) {
    ThrowOpenError(path, ENOMEM);
  }
}

}  // namespace pelmora
