#include "batch/source_reading.h"

#include <filesystem>

#include "core/files/source_file.h"
#include "core/text/file_name_text.h"

namespace pelmora::batch {

WideText ReadSourceText(const std::string& fileName) {
  return ReadSourceFile(std::filesystem::path(fileName)).Text;
}

namespace {

// The message holds the name's bytes as given, once; the name and the text
// around it are written each in its own form.
std::string ReasonWith(const FileError& error, const std::string& fileName,
                       std::string (*nameText)(std::string_view),
                       std::string (*otherText)(std::string_view)) {
  const std::string_view message = error.what();
  const std::size_t at = fileName.empty() ? std::string::npos : message.find(fileName);
  if (at == std::string::npos) return otherText(message);
  return otherText(message.substr(0, at)) + nameText(fileName) +
         otherText(message.substr(at + fileName.size()));
}

std::string AsItIs(std::string_view text) { return std::string(text); }

}  // namespace

std::string UnreadableReason(const FileError& error, const std::string& fileName) {
  return ReasonWith(error, fileName, FileNameText, AsItIs);
}

std::string ShownUnreadableReason(const FileError& error, const std::string& fileName) {
  return ReasonWith(error, fileName, ShownFileName, EscapedText);
}

}  // namespace pelmora::batch
