#include "batch/source_reading.h"

#include <filesystem>

#include "batch/file_name_text.h"
#include "core/files/source_file.h"

namespace pelmora::batch {

WideText ReadSourceText(const std::string& fileName) {
  return ReadSourceFile(std::filesystem::path(fileName)).Text;
}

std::string UnreadableReason(const FileError& error, const std::string& fileName) {
  // The message holds the name's bytes as given, once.
  std::string message = error.what();
  const std::size_t at = fileName.empty() ? std::string::npos : message.find(fileName);
  if (at != std::string::npos) message.replace(at, fileName.size(), FileNameText(fileName));
  return message;
}

}  // namespace pelmora::batch
