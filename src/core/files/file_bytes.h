// Reading a whole file into memory, with errors that name the file and the
// reason in Japanese.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace pelmora {

// A file that could not be read or written. The message names the file and
// the reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Stands for a name that is neither a file nor a folder (a pipe, a device),
// which is never read: it could block for ever or never end.
inline constexpr int kNotRegularFile = -1;

// The reason for a system error number, or kNotRegularFile, in Japanese
// ("ファイルが見つかりません").
std::string FileErrorReason(int errorNumber);

// "ファイル「name」を開けません: reason" and the like: the verb names what
// failed ("開けません", "保存できません").
std::string FileErrorMessage(const std::string& fileName, const std::string& failure,
                             const std::string& reason);

// Throws FileError "ファイル「name」を開けません: reason": the one wording for
// every failure to read a file, whether it could not be opened or its reading
// broke off.
[[noreturn]] void ThrowOpenError(const std::filesystem::path& path, int errorNumber);

// The file's whole content; throws as ThrowOpenError when it cannot be opened
// or read, or names a pipe or a device.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace pelmora
