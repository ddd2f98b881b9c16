/*
 * Turns a system error number, or kNotRegularFile, into a Japanese reason and builds the message
 * naming the file. ReadFileBytes asks the Platform for the whole file and, on any error number,
 * throws FileError through ThrowOpenError, so every read failure gets one wording and keeps its
 * number.
 */
#include "core/files/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace pelmora {

std::string FileErrorReason(int errorNumber) {
  switch (errorNumber) {
    // 0 means no error number was given, so the reason is only that it is unknown.
    case 0:
      return "原因がわかりません";
    case kNotRegularFile:
    case ESPIPE:  // a file that takes no write at a place, as /proc's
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
    case ELOOP:
      return "リンクが多すぎるか、循環しています";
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
    // A school's home folders have quotas and sit on servers or sticks that
    // go away while a file is open.
    case EDQUOT:
      return "使用できるディスクの容量を超えました";
    case ESTALE:
    case ETIMEDOUT:
      return "ネットワーク上のファイルに届きません";
    case ENXIO:
    case ENODEV:
      return "装置が見つかりません。外されていないか確かめてください";
    case EEXIST:
      return "同じ名前のものがすでにあります";
    default:
      // Any number not listed falls back to its value and the C library's strerror text.
      return "エラー番号 " + std::to_string(errorNumber) + " (" + std::strerror(errorNumber) + ")";
  }
}

std::string FileErrorMessage(const std::string& fileName, const std::string& failure,
                             const std::string& reason) {
  return "ファイル「" + fileName + "」を" + failure + ": " + reason;
}

std::string OpenErrorMessage(const std::string& fileName, int errorNumber) {
  return FileErrorMessage(fileName, "開けません", FileErrorReason(errorNumber));
}

void ThrowOpenError(const std::filesystem::path& path, int errorNumber) {
  // The UTF-8 name is copied byte for byte into a std::string so the message keeps its bytes
  // unchanged.
  const std::u8string name = path.u8string();
  throw FileError(OpenErrorMessage(std::string(name.begin(), name.end()), errorNumber),
                  errorNumber);
}

std::string ReadFileBytes(const std::filesystem::path& path, Platform& platform) {
  std::string bytes;
  // A nonzero answer, such as EFBIG past kMaxFileBytes or kNotRegularFile, throws with that
  // number.
  if (const int error = platform.ReadBytes(path, kMaxFileBytes, bytes)) {
    ThrowOpenError(path, error);
  }
  return bytes;
}

}  // namespace pelmora
