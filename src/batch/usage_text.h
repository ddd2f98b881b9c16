// The texts of --help and --version.
#pragma once

#include <string_view>

namespace pelmora::batch {

std::string_view UsageText();
std::string_view VersionText();

}  // namespace pelmora::batch
