#include "batch/label_list.h"

#include <algorithm>

#include "core/text/unicode_text.h"

namespace pelmora::batch {

std::vector<LabelEntry> LabelsByAddress(const LabelTable& labels) {
  std::vector<LabelEntry> entries;
  entries.reserve(labels.size());
  // The table is in byte order of the label, so a stable sort keeps names in order.
  for (const auto& [label, address] : labels) {
    // Code page 932 and UTF-8 share the ASCII bytes; most labels need no conversion.
    const bool ascii = std::all_of(label.begin(), label.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    entries.push_back({ascii ? label : Utf16ToUtf8(ToWide(label)), address});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LabelEntry& a, const LabelEntry& b) { return a.Address < b.Address; });
  return entries;
}

}  // namespace pelmora::batch
