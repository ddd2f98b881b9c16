// Grades a class as pelmora-run --assignment does and writes the core's
// workbook parts into a folder, one file per part, for a test to pack and
// read back beside pelmora-run's own spreadsheet.
//
// Usage: workbook_parts_writer FOLDER PELMORA-RUN-ARGUMENTS...
#include <filesystem>
#include <fstream>
#include <iostream>

#include "batch/batch_options.h"
#include "batch/folder_files.h"
#include "batch/source_reading.h"
#include "core/classwork/graded_class.h"
#include "core/classwork/workbook_parts.h"
#include "core/files/file_bytes.h"
#include "core/grading/assignment.h"

using namespace pelmora;
using namespace pelmora::batch;

namespace {

// Models named on the command line come first, then the assignment's own, whose paths are read
// relative to the assignment file's folder. The options must name an assignment file.
std::vector<std::string> ModelNames(const BatchOptions& options, const Assignment& assignment) {
  std::vector<std::string> names = options.Models;
  const auto folder = std::filesystem::path(*options.AssignmentFile).parent_path();
  for (const std::string& path : assignment.Models) names.push_back((folder / path).string());
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: workbook_parts_writer FOLDER ARGUMENTS...\n";
    // 64 is the customary exit status for a usage error.
    return 64;
  }
  const std::filesystem::path folder = argv[1];
  BatchOptions options = ParseBatchOptions(std::vector<std::string>(argv + 2, argv + argc));
  // Folders among the arguments are expanded into program files; skipped names and problems are
  // dropped here.
  options.Files = FindProgramFiles(options.Files).Files;
  const Assignment assignment = ReadAssignment(*options.AssignmentFile);
  GradedClass graded(assignment);
  if (options.Similar) {
    for (const std::string& name : ModelNames(options, assignment)) {
      // A model that AddModel answers with a non-empty text ends the run with status 1 before any
      // student file is graded.
      if (!graded.AddModel(name, ReadSourceText(name)).empty()) return 1;
    }
  }
  // The wording of an unreadable file's reason follows the output format: the shown form for plain
  // output, and the other for JSON or CSV.
  const bool plain = !options.Json && !options.Csv;
  for (const std::string& name : options.Files) {
    try {
      graded.Grade(name, ReadSourceText(name));
    } catch (const FileError& error) {
      // A file that cannot be read still gets an entry in the class instead of ending the run.
      graded.AddUnreadable(
          name, plain ? ShownUnreadableReason(error, name) : UnreadableReason(error, name));
    }
  }
  const auto parts = WriteWorkbookParts(graded.DescribeWorkbook(options.Similar));
  // No parts means the workbook could not be written, and nothing is put in the folder.
  if (!parts) return 1;
  for (const WorkbookPart& part : *parts) {
    const std::filesystem::path path = folder / part.Name;
    // A part name may include subfolders, which are created first. The bytes are written in binary
    // so that nothing is translated.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << part.Bytes;
  }
  return 0;
}
