// One file of a graded class, and the class's per-case summary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/grading/assignment.h"
#include "core/grading/case_grading.h"
#include "core/text/narrow_text.h"

namespace pelmora {

struct ClassFile {
  std::string Path;              // as given: a command line's argument, a folder's entry
  std::optional<WideText> Text;  // the source as read; absent when unreadable
  FileGrade Grade;
};

// The class's summary: files, those that passed every case, and for each
// case the files that passed it.
struct ClassSummary {
  std::size_t Files = 0;
  std::size_t FilesPassed = 0;
  std::size_t AssemblyErrors = 0;
  std::size_t Unreadable = 0;
  std::size_t CasesPassed = 0;
  std::size_t Cases = 0;
  std::vector<std::size_t> CasePasses;  // for each case in order, the files that passed it

  void Add(const FileGrade& grade);
};

// Graded as pelmora-run --assignment grades it.
ClassFile GradeClassFile(std::string path, std::u16string_view text, const Assignment& assignment);

// A file that could not be read: every case fails with the reason.
ClassFile UnreadableClassFile(std::string path, std::string reason, const Assignment& assignment);

// Whether the file ran: it was read, assembled and held a program, so that
// it can be compared with others.
bool ClassFileRan(const ClassFile& file);

}  // namespace pelmora
