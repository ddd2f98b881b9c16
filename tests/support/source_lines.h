// A program's text from its lines, each ended by CR LF as a saved file has
// them.
#pragma once

#include <string>
#include <vector>

#include "core/text/unicode_text.h"

namespace pelmora::test_support {

inline std::u16string SourceFromLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return Utf8ToUtf16(text);
}

}  // namespace pelmora::test_support
