// The feedback files of a class, written into one folder: the texts come
// from the core (FeedbackText), their names from the core's rule
// (FeedbackFileNames).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::batch {

// A feedback file that could not be written; the message names it and why.
class FeedbackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the feedback files of one class into a folder, made if missing.
// files are the class's files in order; each one's feedback takes the name
// FeedbackFileNames gives it, passing over a name that is one of the files
// themselves, so that feedback never replaces a program.
class FeedbackFolder {
 public:
  FeedbackFolder(std::filesystem::path folder, std::vector<std::string> files);

  // The feedback of files[file]; returns the path written. Throws
  // FeedbackError.
  std::filesystem::path Write(std::size_t file, std::string_view text);

  // The name that files[file]'s feedback takes.
  const std::string& Name(std::size_t file) const { return names_.at(file); }

 private:
  bool IsKept(const std::filesystem::path& path) const;

  std::filesystem::path folder_;
  std::vector<std::string> kept_;
  std::vector<std::string> names_;
  bool made_ = false;
};

}  // namespace pelmora::batch
