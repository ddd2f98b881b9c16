// How much of a user's text a message or a report shows: a line or a label
// can be megabytes long, and a message names it only so it can be found.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// The most characters (code points) of one text that a message shows.
inline constexpr std::size_t kShownTextLength = 200;

// Follows a text that was cut.
inline constexpr std::u16string_view kCutMark = u"…";

// The text whole when it holds at most kShownTextLength code points, else its
// first kShownTextLength code points followed by kCutMark. A surrogate pair
// counts as one code point and is never split; a lone surrogate counts as one.
std::u16string ShownText(std::u16string_view text);

}  // namespace pelmora
