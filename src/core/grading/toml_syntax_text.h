// A TOML syntax error told in Japanese: the usual slips of a Japanese
// keyboard and editor are found by a small scan of the line where the TOML
// reader stopped; any other error keeps the reader's own words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// What is wrong at line and column (from 1; columns in characters, as the
// TOML reader counts them) of text, whose reading failed with description.
std::string TomlSyntaxText(std::string_view text, std::size_t line, std::size_t column,
                           std::string_view description);

}  // namespace pelmora
