#include "core/files/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace pelmora {
namespace {

std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool IsSpecialFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

}  // namespace

std::string FileErrorReason(int errorNumber) {
  switch (errorNumber) {
    case 0:
      return "原因がわかりません";
    case kNotRegularFile:
      return "通常のファイルではありません";
    case ENOENT:
      return "ファイルまたはフォルダーが見つかりません";
    case EACCES:
    case EPERM:
      return "アクセスする権限がありません";
    case EISDIR:
      return "フォルダーです";
    case ENOTDIR:
      return "途中の名前がフォルダーではありません";
    case ENAMETOOLONG:
      return "名前が長すぎます";
    case ENOSPC:
      return "ディスクの空き領域が足りません";
    case EROFS:
      return "読み取り専用の場所です";
    case EFBIG:
      return "ファイルが大きすぎます";
    case EMFILE:
    case ENFILE:
      return "開いているファイルが多すぎます";
    case EIO:
      return "入出力エラーが起きました";
    case ENOMEM:
      return "メモリーが足りません";
    case EBUSY:
    case ETXTBSY:
      return "ほかのプログラムが使用中です";
    default:
      return "エラー番号 " + std::to_string(errorNumber) + " (" + std::strerror(errorNumber) + ")";
  }
}

std::string FileErrorMessage(const std::string& fileName, const std::string& failure,
                             const std::string& reason) {
  return "ファイル「" + fileName + "」を" + failure + ": " + reason;
}

void ThrowOpenError(const std::filesystem::path& path, int errorNumber) {
  const std::u8string name = path.u8string();
  throw FileError(FileErrorMessage(std::string(name.begin(), name.end()), "開けません",
                                   FileErrorReason(errorNumber)));
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  if (IsSpecialFile(path)) ThrowOpenError(path, kNotRegularFile);
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(OpenForReading(path));
  if (!file) ThrowOpenError(path, errno);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    errno = 0;
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.append(buffer, count);
    if (count == sizeof buffer) continue;
    if (std::ferror(file.get())) ThrowOpenError(path, errno);
    return bytes;
  }
}

}  // namespace pelmora
