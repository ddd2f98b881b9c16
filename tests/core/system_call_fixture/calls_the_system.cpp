// Reaches the system by itself, as no file of the core may: the check of
// the core's sources and objects names each of these.
#include <unistd.h>

#include <filesystem>

#include "core/files/platform.h"
#include "platform/posix/descriptor.h"

namespace pelmora {

long CallsTheSystem() {
  std::error_code ignored;
  std::filesystem::remove("fixture", ignored);
  SystemPlatform();
  return ::getpid();
}

}  // namespace pelmora
