#include "core/grading/label_list.h"

#include <algorithm>

#include "core/text/file_name_text.h"

namespace pelmora {

std::vector<LabelEntry> LabelsByAddress(const LabelTable& labels, bool forPeople) {
  std::vector<LabelEntry> entries;
  entries.reserve(labels.size());
  // The table is in byte order of the label, so a stable sort keeps names in order.
  for (const auto& [label, address] : labels) {
    entries.push_back({forPeople ? ShownLabel(label) : LabelText(label), address});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LabelEntry& a, const LabelEntry& b) { return a.Address < b.Address; });
  return entries;
}

}  // namespace pelmora
