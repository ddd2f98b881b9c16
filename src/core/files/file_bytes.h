// Reading a whole file into memory, with errors that name the file and the
// reason in Japanese.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/files/platform.h"

namespace pelmora {

// A file that could not be read or written. The message names the file and
// the reason.
class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message, int errorNumber = 0)
      : std::runtime_error(message), errorNumber_(errorNumber) {}
  // The system error number or kNotRegularFile; 0 when there is none.
  int ErrorNumber() const { return errorNumber_; }

 private:
  int errorNumber_;
};

// The largest file that is read, 64 MiB: a program holds at most 8192 lines,
// and a larger file would only take time and memory before it is refused.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;

// The reason for a system error number, or kNotRegularFile, in Japanese
// ("ファイルが見つかりません").
std::string FileErrorReason(int errorNumber);

// "ファイル「name」を開けません: reason" and the like: the verb names what
// failed ("開けません", "保存できません").
std::string FileErrorMessage(const std::string& fileName, const std::string& failure,
                             const std::string& reason);

// "ファイル「name」を開けません: reason": the one wording for every failure
// to read a file, whether it could not be opened, its reading broke off or it
// is too large (EFBIG).
std::string OpenErrorMessage(const std::string& fileName, int errorNumber);

// Throws FileError with the OpenErrorMessage of the path.
[[noreturn]] void ThrowOpenError(const std::filesystem::path& path, int errorNumber);

// The file's whole content; throws as ThrowOpenError when it cannot be opened
// or read, names a folder, a pipe or a device, or holds more than
// kMaxFileBytes bytes. Never reads more than one byte past the limit.
std::string ReadFileBytes(const std::filesystem::path& path, Platform& platform = SystemPlatform());

}  // namespace pelmora
