// Reading a whole file with a limit on its size, by the system's calls.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace pelmora::posix {

// Platform::ReadBytes: the error number, EFBIG past the limit, EISDIR or
// kNotRegularFile; 0 with the bytes read.
int ReadBytesWithin(const std::filesystem::path& path, std::size_t limit, std::string& bytes);

}  // namespace pelmora::posix
