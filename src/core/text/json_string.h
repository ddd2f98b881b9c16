// A JSON string literal.
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The text in double quotes, with quote, backslash and every control
// character escaped; other characters stay as UTF-8. Bytes that are not
// well-formed UTF-8 become U+FFFD, so the result is always valid JSON.
std::string JsonString(std::string_view utf8);

}  // namespace pelmora
