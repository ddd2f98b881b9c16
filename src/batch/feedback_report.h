// Feedback for one student: the score, each case with the words set and the
// values compared, and hints on what the assembler refused. Japanese UTF-8.
#pragma once

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/file_identity.h"
#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"

namespace pelmora::batch {

// The hints that apply to the source text and its grade, one sentence each.
std::vector<std::string> FeedbackHints(std::u16string_view sourceText, const FileGrade& grade,
                                       const Assignment& assignment);

// The whole feedback text of one file.
std::string FeedbackText(std::string_view fileName, std::u16string_view sourceText,
                         const FileGrade& grade, const Assignment& assignment);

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
// Each takes the student file's base name with ".txt", then "-2", "-3" on a
// clash within the class; a name keeps no control character or slash. A
// name that is one of the kept files (the students' own, the assignment),
// by any of its names, is passed over, so that feedback never replaces a
// program. No link in the folder is followed: a new name is made, and an
// old one that is a link is refused.
class FeedbackFolder {
 public:
  explicit FeedbackFolder(std::filesystem::path folder, const std::vector<std::string>& kept = {})
      : folder_(std::move(folder)), kept_(IdentitiesOf(kept)) {}

  // Returns the path written. Throws FeedbackRefused for a name that is a
  // link or no regular file, FeedbackError for any other failure.
  std::filesystem::path Write(std::string_view studentFile, std::string_view text);

  // "taro.txt" for "class/taro.pel"; each name once per class.
  std::string NextName(std::string_view studentFile);

 private:
  void MakeFolder();

  std::filesystem::path folder_;
  std::set<FileIdentity> kept_;
  bool made_ = false;
  std::set<std::string> used_;
};

}  // namespace pelmora::batch
