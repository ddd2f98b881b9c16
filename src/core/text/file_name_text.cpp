#include "core/text/file_name_text.h"

#include <cstdint>

#include "core/text/cp932_table.h"
#include "core/text/narrow_text.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

void AppendHexEscape(std::uint8_t value, std::string& out) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[value >> 4];
  out += kHex[value & 0xF];
}

// One well-formed UTF-8 character; for people, the control characters and
// the backslash are escaped.
void AppendCharacter(std::string_view character, bool forPeople, std::string& out) {
  if (forPeople && character.size() == 1) {
    const auto c = static_cast<std::uint8_t>(character[0]);
    switch (c) {
      case '\\':
        out += "\\\\";
        return;
      case '\n':
        out += "\\n";
        return;
      case '\r':
        out += "\\r";
        return;
      case '\t':
        out += "\\t";
        return;
      default:
        if (c < 0x20 || c == 0x7F) return AppendHexEscape(c, out);
    }
  }
  // U+0080-009F are C2 80 to C2 9F.
  if (forPeople && character.size() == 2 && static_cast<std::uint8_t>(character[0]) == 0xC2 &&
      static_cast<std::uint8_t>(character[1]) <= 0x9F) {
    return AppendHexEscape(static_cast<std::uint8_t>(character[1]), out);
  }
  out.append(character);
}

// Valid UTF-8 characters through AppendCharacter, each other byte as \xNN.
// Returns false when some byte was not UTF-8.
bool AppendUtf8(std::string_view bytes, bool forPeople, std::string& out) {
  bool valid = true;
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Sequence sequence = Utf8SequenceAt(bytes.substr(i));
    if (sequence.WellFormed) {
      AppendCharacter(bytes.substr(i, sequence.Length), forPeople, out);
      i += sequence.Length;
      continue;
    }
    AppendHexEscape(static_cast<std::uint8_t>(bytes[i++]), out);
    valid = false;
  }
  return valid;
}

std::string NameText(std::string_view name, bool forPeople) {
  std::string text;
  if (AppendUtf8(name, forPeople, text)) return text;
  // Code page 932 has no form of U+FFFD, so one in the decoded text marks a
  // byte that was not valid there.
  const WideText decoded = ToWide(name);
  if (decoded.find(u'\uFFFD') != WideText::npos) return text;
  text.clear();
  AppendUtf8(Utf16ToUtf8(decoded), forPeople, text);
  return text;
}

// Code page 932 character by character: a lead byte and its trail byte, or
// one byte; a character that does not decode leaves its first byte as \xNN
// and goes on from the next byte.
std::string LabelBytesText(std::string_view label, bool forPeople) {
  std::string text;
  for (std::size_t i = 0; i < label.size();) {
    const auto lead = static_cast<std::uint8_t>(label[i]);
    if (lead < 0x80) {  // code page 932 and UTF-8 share the ASCII bytes
      AppendCharacter(label.substr(i++, 1), forPeople, text);
      continue;
    }
    const std::size_t length = cp932::kLeadRow[lead] >= 0 && i + 1 < label.size() ? 2 : 1;
    const WideText decoded = ToWide(label.substr(i, length));
    if (decoded.find(u'\uFFFD') != WideText::npos) {
      AppendHexEscape(lead, text);
      ++i;
      continue;
    }
    AppendUtf8(Utf16ToUtf8(decoded), forPeople, text);
    i += length;
  }
  return text;
}

}  // namespace

std::string FileNameText(std::string_view name) { return NameText(name, false); }

std::string ShownFileName(std::string_view name) { return NameText(name, true); }

std::string LabelText(std::string_view label) { return LabelBytesText(label, false); }

std::string ShownLabel(std::string_view label) { return LabelBytesText(label, true); }

std::string EscapedText(std::string_view utf8) {
  std::string text;
  AppendUtf8(utf8, true, text);
  return text;
}

}  // namespace pelmora
