// A program's labels as the reports list them.
#pragma once

#include <string>
#include <vector>

#include "core/assembler/label_table.h"

namespace pelmora {

struct LabelEntry {
  std::string Name;  // UTF-8, as LabelText or, for people, ShownLabel writes it
  Cell Address = 0;  // the line index of the line that defines it
};

// In address order, as the program listing reads; labels of one line by name.
std::vector<LabelEntry> LabelsByAddress(const LabelTable& labels, bool forPeople = false);

}  // namespace pelmora
