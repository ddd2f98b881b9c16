// The files that pelmora-run's arguments stand for: a file for itself, a
// folder for the program files in it and in its subfolders.
#pragma once

#include <string>
#include <vector>

namespace pelmora::batch {

struct FoundFiles {
  // The arguments in their order, each folder replaced by its program files
  // (IsProgramFileName) in path order.
  std::vector<std::string> Files;
  // The folders' other files, in path order, and their subfolders that are
  // links; hidden folders and __MACOSX are passed over unlisted.
  std::vector<std::string> Skipped;
  // A folder or subfolder that could not be read, or that holds no program
  // file: why, in Japanese.
  std::vector<std::string> Problems;
};

FoundFiles FindProgramFiles(const std::vector<std::string>& arguments);

}  // namespace pelmora::batch
