#include "core/grading/toml_syntax_text.h"

#include <optional>

#include "core/grading/assignment_keys.h"
#include "core/text/narrow_text.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

// The line's characters, as code points, split from well-formed UTF-8.
std::u32string CodePoints(std::string_view utf8) {
  std::u32string points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    points.push_back(point);
    i += length;
  }
  return points;
}

std::string Utf8Of(std::u32string_view points) {
  std::string text;
  for (const char32_t c : points) {
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (c >> 18));
      text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

// Lines from 1, without the line break.
std::string_view LineOf(std::string_view text, std::size_t line) {
  std::size_t begin = 0;
  for (std::size_t n = 1; n < line; ++n) {
    const std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) return {};
    begin = end + 1;
  }
  std::string_view found = text.substr(begin, text.find('\n', begin) - begin);
  if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
  return found;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

bool IsKeyEnd(char32_t c) {
  return IsBlank(c) || c == U'=' || c == U'.' || c == U']' || c == U'}' || c == U',' ||
         c == U'\u3000' || c == U'\uFF1D';
}

// The last character before at that is not a blank, or 0.
char32_t BeforeBlanks(std::u32string_view line, std::size_t at) {
  while (at > 0 && IsBlank(line[at - 1])) --at;
  return at == 0 ? 0 : line[at - 1];
}

// The quote of a one-line string that is still open at the end of the line,
// or 0. Comments end the scan; a multi-line string's quotes do not count.
char32_t OpenQuote(std::u32string_view line) {
  char32_t open = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char32_t c = line[i];
    if (open == U'"' && c == U'\\') {
      ++i;
    } else if (open != 0) {
      if (c == open) open = 0;
    } else if (c == U'#') {
      break;
    } else if (c == U'"' || c == U'\'') {
      if (line.substr(i, 3) == std::u32string(3, c)) return 0;
      open = c;
    }
  }
  return open;
}

struct KeyAt {
  std::u32string Key;
  std::size_t At = 0;
};

// The key of "key = " just before at, trimmed, and where it begins; or nothing.
std::optional<KeyAt> KeyBeforeValue(std::u32string_view line, std::size_t at) {
  std::size_t end = at;
  while (end > 0 && IsBlank(line[end - 1])) --end;
  if (end == 0 || line[end - 1] != U'=') return std::nullopt;
  --end;
  while (end > 0 && IsBlank(line[end - 1])) --end;
  std::size_t begin = end;
  while (begin > 0 && line[begin - 1] != U'{' && line[begin - 1] != U',') --begin;
  while (begin < end && IsBlank(line[begin])) ++begin;
  if (begin == end) return std::nullopt;
  return KeyAt{std::u32string(line.substr(begin, end - begin)), begin};
}

// Whether part is "key = ...", blanks aside.
bool StartsWithKey(std::u32string_view part, std::u32string_view key) {
  const std::size_t first = part.find_first_not_of(U" \t");
  if (first == std::u32string_view::npos || part.substr(first, key.size()) != key) return false;
  const std::size_t after = part.find_first_not_of(U" \t", first + key.size());
  return after != std::u32string_view::npos && part[after] == U'=';
}

// Whether the key at keyAt was given before in the same table: in an inline
// table, before it between the braces; else on an earlier line since the
// table's header.
bool DefinedBefore(std::string_view text, std::size_t line, std::u32string_view key,
                   std::u32string_view lineText, std::size_t keyAt) {
  const std::u32string_view head = lineText.substr(0, keyAt);
  const std::size_t brace = head.rfind(U'{');
  if (brace != std::u32string_view::npos && head.find(U'}', brace) == std::u32string_view::npos) {
    std::u32string_view entries = head.substr(brace + 1);
    for (std::size_t comma = entries.find(U','); comma != std::u32string_view::npos;
         comma = entries.find(U',')) {
      if (StartsWithKey(entries.substr(0, comma), key)) return true;
      entries.remove_prefix(comma + 1);
    }
    return false;
  }
  for (std::size_t n = line - 1; n >= 1; --n) {
    const std::u32string earlier = CodePoints(LineOf(text, n));
    const std::size_t first = earlier.find_first_not_of(U" \t");
    if (first != std::u32string::npos && earlier[first] == U'[') return false;
    if (StartsWithKey(earlier, key)) return true;
  }
  return false;
}

// A line that is not UTF-8: in code page 932 (Shift_JIS) when it reads there.
std::string EncodingText(std::string_view lineText) {
  const WideText decoded = ToWide(lineText);
  if (decoded.find(u'\uFFFD') == WideText::npos) {
    return "課題ファイルは UTF-8 で保存してください（この行は Shift_JIS のようです）";
  }
  return "課題ファイルは UTF-8 で保存してください（UTF-8 として読めない文字があります）";
}

// The count of s in text.
std::size_t Occurrences(std::string_view text, std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = text.find(s); i != std::string_view::npos; i = text.find(s, i + s.size())) {
    ++count;
  }
  return count;
}

// The level of a key that begins a line or a table header: the top level,
// or a case's after [[case]]. Absent where keys are labels: in the tables of
// words set and expected, and in an inline table.
std::optional<KeyLevel> KeyLevelAt(std::string_view text, std::size_t line,
                                   std::u32string_view lineText, char32_t before) {
  const std::size_t first = lineText.find_first_not_of(U" \t");
  const bool header = first != std::u32string_view::npos && lineText[first] == U'[';
  if (before == U'[') return KeyLevel::Top;
  if (before == U'.' && header) return KeyLevel::Case;
  if (before != 0) return std::nullopt;
  for (std::size_t n = line - 1; n >= 1; --n) {
    std::u32string earlier = CodePoints(LineOf(text, n));
    earlier = earlier.substr(0, earlier.find(U'#'));
    const std::size_t start = earlier.find_first_not_of(U" \t");
    if (start == std::u32string::npos || earlier[start] != U'[') continue;
    const std::size_t end = earlier.find_last_not_of(U" \t");
    const std::u32string_view name = std::u32string_view(earlier).substr(start, end - start + 1);
    if (name == U"[[case]]" || name == U"[case]") return KeyLevel::Case;
    return std::nullopt;
  }
  return KeyLevel::Top;
}

std::optional<std::string> KnownSlip(std::string_view text, std::size_t line, std::size_t column) {
  if (line == 0) return std::nullopt;
  const std::string_view lineBytes = LineOf(text, line);
  if (!IsWellFormedUtf8(lineBytes)) return EncodingText(lineBytes);
  const std::u32string chars = CodePoints(lineBytes);
  const std::size_t at = column == 0 ? 0 : column - 1;
  if (at >= chars.size()) {
    // The reader ran to the end of the line or of the file inside a string.
    if (const char32_t quote = OpenQuote(chars)) {
      return std::string("文字列が閉じていません。同じ行のうちに「") +
             (quote == U'"' ? "\"" : "'") + "」で閉じてください";
    }
    for (const std::string_view quotes : {"\"\"\"", "'''"}) {
      if (Occurrences(text, quotes) % 2 == 1) {
        return "複数行の文字列が閉じていません。「" + std::string(quotes) + "」で閉じてください";
      }
    }
    return std::nullopt;
  }
  const char32_t c = chars[at];
  if (c == U'\u3000') return "全角の空白があります。半角の空白にしてください";
  if (c == U'\uFF1D') return "全角の「＝」があります。半角の「=」にしてください";
  if (c == U':' || c == U'\uFF1A') {
    return std::string("キーと値の間は「") + (c == U':' ? ":" : "：") + "」ではなく「=」です";
  }
  if (c >= 0x80) {
    std::size_t end = at;
    while (end < chars.size() && !IsKeyEnd(chars[end])) ++end;
    const std::string word = Utf8Of(std::u32string_view(chars).substr(at, end - at));
    const char32_t before = BeforeBlanks(chars, at);
    if (const auto level = KeyLevelAt(text, line, chars, before)) {
      if (std::string meant = KeyMeantText(*level, word); !meant.empty()) return meant;
    }
    if (before == 0 || before == U'{' || before == U',' || before == U'.' || before == U'[') {
      return "日本語のキーは引用符で囲んでください（例: \"" + word + "\" = 5）";
    }
    if (before == U'=') return "文字列は引用符で囲んでください（例: \"" + word + "\"）";
  }
  if (const auto key = KeyBeforeValue(chars, at);
      key && DefinedBefore(text, line, key->Key, chars, key->At)) {
    return "キー「" + Utf8Of(key->Key) + "」が二度書かれています。同じ表のキーは一度だけ書けます";
  }
  return std::nullopt;
}

}  // namespace

std::string TomlSyntaxText(std::string_view text, std::size_t line, std::size_t column,
                           std::string_view description) {
  if (std::optional<std::string> slip = KnownSlip(text, line, column)) return *slip;
  return "TOML の書き方が正しくありません（" + std::string(description) + "）";
}

}  // namespace pelmora
