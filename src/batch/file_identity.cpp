/*
 * Identifies files by the device and inode numbers from stat, which follows links. A link and its
 * target, or two spellings of one path, therefore give the same identity.
 */
#include "batch/file_identity.h"

#include <sys/stat.h>

namespace pelmora::batch {

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

std::set<FileIdentity> IdentitiesOf(const std::vector<std::string>& names) {
  std::set<FileIdentity> identities;
  for (const std::string& name : names) {
    if (const std::optional<FileIdentity> identity = IdentityOf(name)) identities.insert(*identity);
  }
  return identities;
}

}  // namespace pelmora::batch
