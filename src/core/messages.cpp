/*
 * Builds the open and save failure messages by passing the file name, a fixed verb phrase and the
 * reason to FileErrorMessage.
 */
#include "core/messages.h"

#include "core/files/file_bytes.h"

namespace pelmora {

std::string OpenFailureMessage(const std::string& fileName, const std::string& reason) {
  return FileErrorMessage(fileName, "開けません", reason);
}

std::string SaveFailureMessage(const std::string& fileName, const std::string& reason) {
  return FileErrorMessage(fileName, "保存できません", reason);
}

}  // namespace pelmora
