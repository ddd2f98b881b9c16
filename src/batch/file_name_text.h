// File names as the reports write them: always valid UTF-8, with nothing of
// the name lost.
#pragma once

#include <string>
#include <string_view>

namespace pelmora::batch {

// A name that is valid UTF-8 stays as it is. Otherwise, a name that is valid
// code page 932 (a zip file made on Japanese Windows gives such names) is
// decoded from it; any other name keeps its valid UTF-8 characters and
// writes each invalid byte as the four characters \xNN (upper-case hex).
std::string FileNameText(std::string_view name);

}  // namespace pelmora::batch
