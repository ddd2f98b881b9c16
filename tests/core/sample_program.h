// The sample program that the window starts with.
#pragma once

#include <string>
#include <vector>

namespace pelmora::testing_support {

inline std::vector<std::u16string> SampleProgramLines() {
  return {u"    load A",  u"    add   B",   u"    jump minus M", u"N  store C", u"    stop",
          u"M load Zero", u"   subtract A", u"   jump N",        u"A   -8",     u"B   5",
          u"C   3",       u"Zero 0"};
}

}  // namespace pelmora::testing_support
