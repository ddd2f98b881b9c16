// The feedback files of a class, written into one folder: the texts come
// from the core (FeedbackText), their names from the core's rule
// (FeedbackFileNames).
#pragma once

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/file_identity.h"

namespace pelmora::batch {

// A feedback file that could not be written; the message names it and why.
class FeedbackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A name in the folder that feedback is not written through: a link, or no
// regular file. The other students' feedback is still written.
class FeedbackRefused : public FeedbackError {
 public:
  using FeedbackError::FeedbackError;
};

// Writes the feedback files of one class into a folder, made if missing.
// files are the class's files in order; each one's feedback takes the name
// FeedbackFileNames gives it, passing over a name that is one of the kept
// files (the class's files and the others the run reads: the assignment,
// the model solutions), by any of its names, so that feedback never
// replaces a program. No link in the folder is followed: a new name is
// made, and an old one that is a link is refused.
class FeedbackFolder {
 public:
  FeedbackFolder(std::filesystem::path folder, const std::vector<std::string>& files,
                 const std::vector<std::string>& others = {});

  // The feedback of files[file]; returns the path written. Throws
  // FeedbackRefused for a name that is a link or no regular file,
  // FeedbackError for any other failure.
  std::filesystem::path Write(std::size_t file, std::string_view text);

  // The name that files[file]'s feedback takes.
  const std::string& Name(std::size_t file) const { return names_.at(file); }

 private:
  void MakeFolder();
  // Whether the entry itself, not what a link there leads to, is kept.
  bool IsKept(const std::filesystem::path& path) const;

  std::filesystem::path folder_;
  std::set<FileIdentity> kept_;
  std::vector<std::string> names_;
  bool made_ = false;
};

}  // namespace pelmora::batch
