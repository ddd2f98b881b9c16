#include "core/grading/assignment.h"

#include <toml++/toml.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <set>
#include <vector>

#include "core/files/file_bytes.h"
#include "core/grading/assignment_keys.h"
#include "core/grading/toml_syntax_text.h"
#include "core/machine/run_commands.h"
#include "core/text/file_name_text.h"
#include "core/text/unicode_text.h"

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

// What the TOML reader must not be given, and where it begins.
struct ShapeFault {
  enum class Kind {
    TooManyParts,         // a dotted key or table header of more than kDottedPartsLimit parts
    NotAscii,             // a character past ASCII outside strings and comments
    NotAsciiAfterEscape,  // in a multi-line string, after a backslash and blanks
    HeaderWithoutKey,     // a table header's "[" followed by no key
    BraceInArray,         // a "}" where an array's value would begin
  };
  Kind What = Kind::TooManyParts;
  std::size_t Line = 1;
  std::size_t Column = 1;
};

// Finds the first dotted key or table header of more parts than
// kDottedPartsLimit ("a.b.c" has three), which the TOML reader would follow
// one recursion per part until the stack runs out, and the first character
// past ASCII where the reader tests it for whitespace, which for many such
// characters (é, §, あ, 「) reaches a point the reader declares unreachable:
// outside strings and comments, where TOML allows none (a bare key is ASCII
// only), and in a multi-line basic string right after a backslash and its
// blanks, which is no escape either. The one place where TOML allows such a
// character there, the first one after a line-ending backslash, is noted
// instead, so that it can be given to the reader as its escape. Strings and
// comments are otherwise skipped, so that a dot inside them counts for
// nothing. A table header whose "[" is followed by neither a key nor "]"
// ("[=") is found too: the reader takes for granted that a key follows.
// Lines and columns count from 1, columns in characters, as the TOML reader
// counts them.
class ShapeScan {
 public:
  explicit ShapeScan(std::string_view text) : text_(text) {}

  // The byte offsets of the characters past ASCII that follow a line-ending
  // backslash, once FindFault has run.
  const std::vector<std::size_t>& Continued() const { return continued_; }

  std::optional<ShapeFault> FindFault() {
    using enum ShapeFault::Kind;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '[' && lineStart_ && !inValue_) {
        if (const std::optional<ShapeFault> fault = HeaderFault()) return fault;
      }
      if (valueStart_ && !IsBlank(c) && c != '#') {
        if (c == '}' && !containers_.empty() && containers_.back() == '[') {
          return ShapeFault{BraceInArray, line_, column_};
        }
        if (std::string_view("\"'[{]},").find(c) == std::string_view::npos) {
          if (const std::optional<ShapeFault> fault = SkipBareValue()) return fault;
          continue;
        }
      }
      FollowValue(c);
      const char before = previous_;
      previous_ = c;
      if (c == '#') {
        while (at_ < text_.size() && text_[at_] != '\n') Advance();
      } else if ((c == '"' || c == '\'') && StringMayBegin(before)) {
        if (Part()) return ShapeFault{TooManyParts, chainStart_.first, chainStart_.second};
        SkipString(c);
        if (escapeFault_) return escapeFault_;
      } else if (IsBareKeyCharacter(c)) {
        if (Part()) return ShapeFault{TooManyParts, chainStart_.first, chainStart_.second};
        while (at_ < text_.size() && IsBareKeyCharacter(text_[at_])) Advance();
      } else if (static_cast<unsigned char>(c) >= 0x80) {
        return ShapeFault{NotAscii, line_, column_};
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

  // A quote begins a string only where one may stand: at a line's start,
  // after a blank, "=", "[", "{", "," or a key's ".". Right after any other
  // character it is part of a malformed value, which the reader reads on
  // to its end, testing each character for whitespace.
  static bool StringMayBegin(char before) {
    return std::string_view(" \t\r\n=[{,.").find(before) != std::string_view::npos;
  }

  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  // Where a value stands: after "=" until the end of its line, and over
  // the lines of its arrays and inline tables; a "[" at a line's start
  // outside a value is a table header. A value begins after "=", and in an
  // array after "[" or ","; in an inline table a key comes after "{" or ",".
  void FollowValue(char c) {
    if (c == '\n') {
      if (containers_.empty()) inValue_ = valueStart_ = false;
      lineStart_ = true;
      return;
    }
    if (IsBlank(c)) return;
    lineStart_ = false;
    if (c == '#') return;
    if (c == '=') {
      inValue_ = valueStart_ = true;
      return;
    }
    if (!inValue_) return;
    valueStart_ = false;
    if (c == '[' || c == '{') {
      containers_.push_back(c);
      valueStart_ = c == '[';
    } else if ((c == ']' || c == '}') && !containers_.empty()) {
      containers_.pop_back();
    } else if (c == ',') {
      valueStart_ = !containers_.empty() && containers_.back() == '[';
    }
  }

  // A value that is neither a string, an array nor an inline table: the
  // reader reads it to the next blank, "]", "}", "," or "#", testing each
  // character for whitespace, also when it is no value at all.
  std::optional<ShapeFault> SkipBareValue() {
    valueStart_ = false;
    lineStart_ = false;
    while (at_ < text_.size() && !IsBlank(text_[at_]) &&
           std::string_view("]},#").find(text_[at_]) == std::string_view::npos) {
      if (static_cast<unsigned char>(text_[at_]) >= 0x80) {
        return ShapeFault{ShapeFault::Kind::NotAscii, line_, column_};
      }
      previous_ = text_[at_];
      Advance();
    }
    parts_ = 0;
    afterDot_ = false;
    return std::nullopt;
  }

  // At a table header's "[": the first character after "[" or "[[" and
  // the blanks must begin a key or close the header.
  std::optional<ShapeFault> HeaderFault() const {
    std::size_t next = at_ + 1;
    if (next < text_.size() && text_[next] == '[') ++next;
    next = PastAny(next, " \t");
    if (next == text_.size()) return std::nullopt;
    const char c = text_[next];
    if (IsBareKeyCharacter(c) || c == '"' || c == '\'' || c == ']') return std::nullopt;
    // Only brackets and blanks lie between: one column each.
    return ShapeFault{ShapeFault::Kind::HeaderWithoutKey, line_, column_ + (next - at_)};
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
      if (multiLine && quote == '"' && text_[at_] == '\\') {
        LookPastBackslash();
        if (escapeFault_) return;
      }
      // Only basic strings have escapes; a backslash takes the next byte.
      if (quote == '"' && text_[at_] == '\\' && at_ + 1 < text_.size()) Advance();
      Advance();
    }
  }

  std::size_t PastAny(std::size_t from, std::string_view bytes) const {
    const std::size_t end = text_.find_first_not_of(bytes, from);
    return end == std::string_view::npos ? text_.size() : end;
  }

  // At a backslash in a multi-line basic string: the reader tests the
  // character after it and its blanks, and after a line break the first
  // character of the line that goes on, for whitespace.
  void LookPastBackslash() {
    const std::size_t afterBlanks = PastAny(at_ + 1, " \t");
    if (afterBlanks == text_.size()) return;
    if (static_cast<unsigned char>(text_[afterBlanks]) >= 0x80) {
      escapeFault_ = ShapeFault{ShapeFault::Kind::NotAsciiAfterEscape, line_, column_};
      return;
    }
    if (text_[afterBlanks] != '\n' && text_.substr(afterBlanks, 2) != "\r\n") return;
    const std::size_t next = PastAny(afterBlanks, " \t\r\n");
    if (next < text_.size() && static_cast<unsigned char>(text_[next]) >= 0x80) {
      continued_.push_back(next);
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t column_ = 1;
  std::size_t parts_ = 0;  // of the key being read
  bool afterDot_ = false;  // a dot followed the last part
  std::pair<std::size_t, std::size_t> chainStart_;
  std::optional<ShapeFault> escapeFault_;
  std::vector<std::size_t> continued_;
  char previous_ = '\n';     // the character before, outside strings and comments
  bool lineStart_ = true;    // only blanks since the line began
  bool inValue_ = false;     // after "=", within the value
  bool valueStart_ = false;  // a value may begin here
  std::string containers_;   // the value's arrays and inline tables open here, "[" or "{"
};

// The text with each character at the offsets written as its escape
// (\u3042 for あ), which gives the same string; one that is no well-formed
// UTF-8 stays, for the reader to refuse.
std::string WithContinuedEscaped(std::string_view text, const std::vector<std::size_t>& at) {
  std::string out;
  std::size_t copied = 0;
  for (const std::size_t offset : at) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::string_view character = text.substr(offset, length);
    if (!IsWellFormedUtf8(character) || character.size() != length) continue;
    char32_t point = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      point = (point << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
    }
    char escape[16];
    std::snprintf(escape, sizeof escape, point > 0xFFFF ? "\\U%08X" : "\\u%04X",
                  static_cast<unsigned>(point));
    out.append(text.substr(copied, offset - copied));
    out += escape;
    copied = offset + length;
  }
  out.append(text.substr(copied));
  return out;
}

// Refuses a file that the TOML reader must not be given; otherwise the text
// to give it. A character past ASCII gets the message the reader's own
// refusal would get at that place.
std::string CheckShape(std::string_view text, const std::string& sourceName) {
  if (text.size() > kAssignmentSizeLimit) throw TooLargeError(sourceName);
  ShapeScan scan(text);
  const std::optional<ShapeFault> fault = scan.FindFault();
  if (!fault) return WithContinuedEscaped(text, scan.Continued());
  if (fault->What == ShapeFault::Kind::NotAscii) {
    throw PositionedError(sourceName, fault->Line, fault->Column,
                          TomlSyntaxText(text, fault->Line, fault->Column,
                                         "引用符の外に ASCII 以外の文字があります"));
  }
  if (fault->What == ShapeFault::Kind::BraceInArray) {
    throw PositionedError(
        sourceName, fault->Line, fault->Column,
        TomlSyntaxText(text, fault->Line, fault->Column, "配列の値の場所に「}」があります"));
  }
  if (fault->What == ShapeFault::Kind::HeaderWithoutKey) {
    throw PositionedError(sourceName, fault->Line, fault->Column,
                          TomlSyntaxText(text, fault->Line, fault->Column,
                                         "表の見出しの「[」の後にキーがありません"));
  }
  if (fault->What == ShapeFault::Kind::NotAsciiAfterEscape) {
    throw PositionedError(sourceName, fault->Line, fault->Column,
                          TomlSyntaxText(text, fault->Line, fault->Column,
                                         "バックスラッシュの後に ASCII 以外の文字があります"));
  }
  throw PositionedError(
      sourceName, fault->Line, fault->Column,
      "ドットで区切ったキーの部分が多すぎます（" + std::to_string(kDottedPartsLimit) + " 個まで）");
}

class AssignmentReader {
 public:
  explicit AssignmentReader(std::string sourceName) : sourceName_(std::move(sourceName)) {}

  Assignment Read(const toml::table& root) {
    Assignment assignment;
    assignment.InstructionLimit = kDefaultInstructionLimit;
    for (const auto& [key, node] : root) {
      const AssignmentKey* known = FindAssignmentKey(KeyLevel::Top, key.str());
      if (known == nullptr) Fail(key.source(), UnknownKey(key, KeyLevel::Top));
      ReadTopKey(known->Id, node, assignment);
    }
    if (assignment.Cases.empty()) {
      Fail(root.source(), "ケースがありません: [[case]] を 1 つ以上書いてください");
    }
    assignment.HasPoints = hasPoints_;
    return assignment;
  }

 private:
  void ReadTopKey(AssignmentKeyId id, const toml::node& node, Assignment& assignment) {
    switch (id) {
      case AssignmentKeyId::Title:
        assignment.Title = String(node, "title");
        return;
      case AssignmentKeyId::Description:
        assignment.Description = String(node, "description");
        return;
      case AssignmentKeyId::MaxInstructions:
        assignment.InstructionLimit = Count(node, "max-instructions");
        return;
      case AssignmentKeyId::Words:
        assignment.Words = Words(node);
        return;
      case AssignmentKeyId::Model:
        assignment.Models = Models(node);
        return;
      case AssignmentKeyId::Case:
        ReadCases(node, assignment);
        return;
      default:
        return;  // a case's key; FindAssignmentKey gave none of them here
    }
  }

  [[noreturn]] void Fail(const toml::source_region& where, std::string_view what) const {
    throw PositionedError(sourceName_, where.begin, what);
  }

  // Names the key meant for a Japanese word, and the table of a key
  // written at the other level.
  static std::string UnknownKey(const toml::key& key, KeyLevel level) {
    std::string text = "知らないキーです: " + std::string(key.str());
    const KeyLevel other = level == KeyLevel::Top ? KeyLevel::Case : KeyLevel::Top;
    if (const std::string meant = KeyMeantText(level, key.str()); !meant.empty()) {
      text += "（" + meant + "）";
    } else if (FindAssignmentKey(other, key.str()) != nullptr) {
      text += other == KeyLevel::Case ? "（このキーは [[case]] の中に書きます）"
                                      : "（このキーは [[case]] の前、最上位に書きます）";
    }
    return text;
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

  // A path or a list of paths, as written; pelmora-run reads them relative
  // to the assignment file.
  std::vector<std::string> Models(const toml::node& node) const {
    std::vector<std::string> paths;
    if (const auto* list = node.as_array()) {
      for (const toml::node& item : *list) paths.push_back(NonEmptyPath(item));
    } else {
      paths.push_back(NonEmptyPath(node));
    }
    return paths;
  }

  std::string NonEmptyPath(const toml::node& node) const {
    if (!node.is_string()) Fail(node.source(), "model はパスの文字列か、その並びで書きます");
    std::string path = String(node, "model");
    if (path.empty()) Fail(node.source(), "model のパスが空です");
    return path;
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
      const AssignmentKey* known = FindAssignmentKey(KeyLevel::Case, key.str());
      if (known == nullptr) Fail(key.source(), UnknownKey(key, KeyLevel::Case));
      ReadCaseKey(known->Id, node, entry);
    }
    return entry;
  }

  void ReadCaseKey(AssignmentKeyId id, const toml::node& node, AssignmentCase& entry) {
    switch (id) {
      case AssignmentKeyId::Name:
        entry.Name = String(node, "name");
        if (entry.Name.empty()) Fail(node.source(), "name が空です");
        return;
      case AssignmentKeyId::Set:
        for (const auto& [name, value] : Table(node, "set")) {
          std::string written;
          entry.Set.push_back(
              {Target(name.str(), name.source()), Value(value, name.str(), &written)});
          entry.SetWritten.push_back(std::move(written));
        }
        return;
      case AssignmentKeyId::Expect:
        for (const auto& [name, value] : Table(node, "expect")) {
          WordCheck check{Target(name.str(), name.source()), 0, {}};
          check.Expected = Value(value, name.str(), &check.Written);
          entry.Expect.push_back(std::move(check));
        }
        return;
      case AssignmentKeyId::Start:
        entry.Start = Start(node);
        return;
      case AssignmentKeyId::Outcome:
        entry.Outcome = Outcome(node);
        return;
      case AssignmentKeyId::Accumulator:
        entry.Accumulator = Value(node, "accumulator", &entry.AccumulatorWritten);
        return;
      case AssignmentKeyId::ProgramCounter:
        entry.ProgramCounter = Value(node, "program-counter", &entry.ProgramCounterWritten);
        return;
      case AssignmentKeyId::InstructionsAtMost:
        entry.InstructionsAtMost = Count(node, "instructions-at-most");
        return;
      case AssignmentKeyId::Points:
        entry.Points = Points(node);
        hasPoints_ = true;
        return;
      default:
        return;  // a top-level key; FindAssignmentKey gave none of them here
    }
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
  const std::string checked = CheckShape(text, sourceName);
  toml::table root;
  try {
    root = toml::parse(checked, sourceName);
  } catch (const toml::parse_error& error) {
    const toml::source_position& at = error.source().begin;
    throw PositionedError(sourceName, at,
                          TomlSyntaxText(text, at.line, at.column, error.description()));
  }
  return AssignmentReader(sourceName).Read(root);
}

Assignment ReadAssignment(const std::filesystem::path& path, Platform& platform) {
  const std::string fileName = path.string();
  // A file too large is refused before it is read.
  FileStatus status;
  if (platform.Status(path, status) == 0 && status.Kind == FileKind::Regular &&
      status.Size > kAssignmentSizeLimit) {
    throw TooLargeError(fileName);
  }
  try {
    return ParseAssignment(ReadFileBytes(path, platform), fileName);
  } catch (const std::bad_alloc&) {
    ThrowOpenError(path, ENOMEM);
  }
}

}  // namespace pelmora
