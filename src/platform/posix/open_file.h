// A file held open by its descriptor: the steps of Platform's OpenFile by
// the system's calls.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/platform.h"
#include "platform/posix/descriptor.h"

namespace pelmora::posix {

// The status of a stat call in the core's terms.
FileStatus StatusOf(const struct stat& status);

class DescriptorFile : public OpenFile {
 public:
  explicit DescriptorFile(int fd) : fd_(fd) {}
  int Status(FileStatus& status) override;
  int ReadAll(std::string& content) override;
  int WriteAll(std::string_view bytes, bool& changed) override;
  int Flush() override;
  int Truncate(std::uint64_t size) override;
  int SetOwner(std::uint32_t owner, std::uint32_t group) override;
  int SetGroup(std::uint32_t group) override;
  int SetMode(std::uint32_t mode) override;

 private:
  Descriptor fd_;
};

}  // namespace pelmora::posix
