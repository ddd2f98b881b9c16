/*
 * Turns the command-line arguments into the list of files to run: a directory argument is walked
 * through its subfolders and its program files collected and sorted by path, while every other
 * argument passes through unchanged. Walk fills a per-folder list and a per-folder FoundFiles, so
 * each folder's programs and skipped files are sorted on their own before being appended to the
 * shared result, and folders keep the order of their arguments. Read errors, and folders without
 * any program file, become Problems rather than stopping the walk.
 */
#include "batch/folder_files.h"

#include <filesystem>
#include <system_error>

#include "core/classwork/program_files.h"
#include "core/files/file_bytes.h"
#include "core/text/file_name_text.h"

namespace pelmora::batch {
namespace {

namespace fs = std::filesystem;

// The folder's program files and the others, through its subfolders. A
// link to a folder is not followed, so that no loop of links goes on for
// ever.
void Walk(const fs::path& folder, std::vector<std::string>& programs, FoundFiles& found) {
  // Entries are gathered first and the error checked once, so a folder that fails partway still
  // yields what was read before the failure, plus one problem line.
  std::error_code error;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  if (error) {
    found.Problems.push_back("フォルダー「" + FileNameText(folder.string()) +
                             "」を読めません: " + FileErrorReason(error.value()));
  }
  for (const fs::path& entry : entries) {
    // symlink_status does not follow links, so a link to a folder is not a directory here and
    // falls to the next branch.
    const fs::file_status status = fs::symlink_status(entry, error);
    const std::string name = entry.filename().string();
    if (fs::is_directory(status)) {
      if (!IsPassedOverFolderName(name)) Walk(entry, programs, found);
    } else if (fs::is_symlink(status) && fs::is_directory(entry, error)) {
      found.Skipped.push_back(entry.string());
    } else if (IsProgramFileName(name)) {
      programs.push_back(entry.string());
    } else {
      found.Skipped.push_back(entry.string());
    }
  }
}

}  // namespace

FoundFiles FindProgramFiles(const std::vector<std::string>& arguments) {
  FoundFiles found;
  for (const std::string& argument : arguments) {
    std::error_code error;
    // With an error_code, is_directory returns false instead of throwing, so a missing name is
    // passed through as a file like "-".
    if (argument == "-" || !fs::is_directory(argument, error)) {
      found.Files.push_back(argument);
      continue;
    }
    std::vector<std::string> programs;
    FoundFiles folder;
    Walk(argument, programs, folder);
    SortByPath(programs);
    SortByPath(folder.Skipped);
    // The empty-folder message is added only when the folder gave no other problem, so an
    // unreadable folder is not reported twice.
    if (programs.empty() && folder.Problems.empty()) {
      folder.Problems.push_back("フォルダー「" + FileNameText(argument) +
                                "」にプログラムファイル（.pel、.txt）がありません");
    }
    found.Files.insert(found.Files.end(), programs.begin(), programs.end());
    found.Skipped.insert(found.Skipped.end(), folder.Skipped.begin(), folder.Skipped.end());
    found.Problems.insert(found.Problems.end(), folder.Problems.begin(), folder.Problems.end());
  }
  return found;
}

}  // namespace pelmora::batch
