// A file that may not be a program, chosen by mistake: the question both
// front ends ask before its text goes into the source pane.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// A program has one word a line in 8192 words: a file past this is most
// likely something else.
inline constexpr std::size_t kLikelyProgramBytes = std::size_t{1} << 20;

// The question for a file of over kLikelyProgramBytes bytes, or one that
// holds a NUL (a zero byte, or in a file marked as UTF-16 a zero character),
// as "ファイル「name」は 3.0 MB あり、プログラムではないかもしれません。開きますか?";
// nothing for any other file. `fileName` as the file messages show it,
// `size` the file's size, `bytes` its content (all of it, or the part read).
std::optional<std::string> UnlikelyProgramQuestion(const std::string& fileName, std::size_t size,
                                                   std::string_view bytes);

}  // namespace pelmora
