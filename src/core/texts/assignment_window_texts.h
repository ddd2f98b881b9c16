// The texts of the 課題 window beside its controls' own: the cases table's
// column headings.
#pragma once

#include <array>
#include <string_view>

namespace pelmora {

// The case's name, its result and the reason for it.
inline constexpr std::array<std::u16string_view, 3> kCaseColumnHeadings{u"ケース", u"結果",
                                                                        u"理由"};

}  // namespace pelmora
