// The sample program that the source pane holds at start-up: twelve lines,
// each followed by a line break, as a program file's text holds them.
#pragma once

#include <string_view>

namespace pelmora {

inline constexpr std::u16string_view kSampleProgram =
    u"    load A\r\n"
    u"    add   B\r\n"
    u"    jump minus M\r\n"
    u"N  store C\r\n"
    u"    stop\r\n"
    u"M load Zero\r\n"
    u"   subtract A\r\n"
    u"   jump N\r\n"
    u"A   -8\r\n"
    u"B   5\r\n"
    u"C   3\r\n"
    u"Zero 0\r\n";

}  // namespace pelmora
