#include "core/files/unlikely_program.h"

#include <cstdio>

#include "core/files/source_file.h"

namespace pelmora {
namespace {

// Sizes in megabytes of 1,048,576 bytes, with one decimal.
std::string Megabytes(std::size_t size) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(size) / (1 << 20));
  return text;
}

// UTF-16 gives ASCII a zero byte each; only a zero character counts there.
bool HoldsNul(std::string_view bytes) {
  const SourceEncoding encoding = DetectSourceEncoding(bytes);
  if (encoding != SourceEncoding::Utf16Le && encoding != SourceEncoding::Utf16Be) {
    return bytes.find('\0') != std::string_view::npos;
  }
  for (std::size_t k = 2; k + 1 < bytes.size(); k += 2) {
    if (bytes[k] == '\0' && bytes[k + 1] == '\0') return true;
  }
  return false;
}

constexpr const char* kMayNotBeProgram = "プログラムではないかもしれません。開きますか?";

}  // namespace

std::optional<std::string> UnlikelyProgramQuestion(const std::string& fileName, std::size_t size,
                                                   std::string_view bytes) {
  const std::string file = "ファイル「" + fileName + "」";
  if (size > kLikelyProgramBytes) {
    return file + "は " + Megabytes(size) + " MB あり、" + kMayNotBeProgram;
  }
  if (HoldsNul(bytes)) return file + "は NUL バイトを含み、" + kMayNotBeProgram;
  return std::nullopt;
}

}  // namespace pelmora
