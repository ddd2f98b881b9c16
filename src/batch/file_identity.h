// A file as the file system knows it, its device and its number there, so
// that two names of one file (a link, "./a.pel" beside "a.pel") compare
// equal, and a set of them answers for a name in one look-up.
#pragma once

#include <sys/types.h>

#include <compare>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelmora::batch {

struct FileIdentity {
  dev_t Device = 0;
  ino_t Number = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// The file the name leads to, links followed; nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

// The files that the names lead to; a name that leads to none is left out.
std::set<FileIdentity> IdentitiesOf(const std::vector<std::string>& names);

}  // namespace pelmora::batch
