/*
 * Finds files of a class that look alike and writes them as groups. MakeSimilarityKey records
 * three views of each assembled file: the memory image without trailing zeros, the source with
 * labels renamed and fields respaced, and the raw text. FindSimilarFiles joins files in a
 * union-find wherever the image or the normalised source matches, so a chain of matches forms one
 * group, and Why then names the closest likeness the whole group shares. WriteSimilarGroups prints
 * the groups by index into the given file names.
 */
#include "batch/similar_files.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "core/assembler/assembler.h"
#include "core/assembler/source_line.h"
#include "core/files/source_file.h"
#include "core/text/file_name_text.h"

namespace pelmora::batch {
namespace {

// Union-find over file indexes.
class Groups {
 public:
  // Each index starts as its own root.
  explicit Groups(std::size_t count) : parent_(count) {
    std::iota(parent_.begin(), parent_.end(), std::size_t{0});
  }
  // Path halving: each step points a node at its grandparent, which shortens later lookups.
  std::size_t Root(std::size_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void Join(std::size_t a, std::size_t b) {
    a = Root(a);
    b = Root(b);
    // The smaller root always wins, so by induction a group's root is its lowest file index.
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<std::size_t> parent_;
};

// Joins the files whose keys, as `part` picks them, are equal.
template <typename Part>
void JoinEqual(const std::vector<SimilarityKey>& keys, Part part, Groups& groups) {
  // Keeps the first index seen for each key; a later file with an equal key joins that first
  // file's group. The views point into keys, which outlive the map.
  std::map<std::string_view, std::size_t> first;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto [at, added] = first.emplace(part(keys[i]), i);
    if (!added) groups.Join(at->second, i);
  }
}

template <typename Part>
bool AllEqual(const std::vector<SimilarityKey>& keys, const std::vector<std::size_t>& files,
              Part part) {
  return std::all_of(files.begin(), files.end(),
                     [&](std::size_t i) { return part(keys[i]) == part(keys[files.front()]); });
}

// Checks from strongest to weakest likeness: same raw text, then same normalised source, then same
// image. A group joined through a chain, some members by image and others by source, may share
// none of these, which gives the last message.
std::string Why(const std::vector<SimilarityKey>& keys, const std::vector<std::size_t>& files) {
  if (AllEqual(keys, files, [](const SimilarityKey& k) { return std::u16string_view(k.Text); })) {
    return "ソースが同じ";
  }
  if (AllEqual(keys, files, [](const SimilarityKey& k) { return std::string_view(k.Source); })) {
    return "ラベル名と空白のほかはソースが同じ";
  }
  if (AllEqual(keys, files, [](const SimilarityKey& k) { return std::string_view(k.Image); })) {
    return "アセンブルしたメモリーの内容が同じ";
  }
  return "メモリーの内容か、ラベル名と空白のほかのソースが同じ";
}

// Renames labels in order of first appearance, and the same label keeps its new name on every
// line.
class LabelNames {
 public:
  explicit LabelNames(LabelTable labels) : labels_(std::move(labels)) {}
  // A defined label's new name; any other text stays as it is.
  std::string Rename(const NarrowText& text) {
    // Only names in the collected label table are renamed; any other operand text stays as
    // written.
    if (!labels_.contains(text)) return text;
    const auto known = names_.find(text);
    if (known != names_.end()) return known->second;
    std::string name(1, 'L');
    // Numbering starts at 1 from the count of names already given, so the third distinct label
    // becomes L3.
    name += std::to_string(names_.size() + 1);
    names_.emplace(text, name);
    return name;
  }

 private:
  LabelTable labels_;
  std::map<NarrowText, std::string> names_;
};

}  // namespace

std::string NormalisedSource(std::u16string_view sourceText) {
  std::vector<NarrowText> lines;
  for (const WideText& line : SplitSourceLines(sourceText)) lines.push_back(ToNarrow(line));
  LabelNames names(CollectLabels(lines));
  std::string text;
  for (const NarrowText& line : lines) {
    const SourceLineParts parts = SplitSourceLine(line);
    // The operand is renamed only when the line has a mnemonic; without one it is kept as split.
    const std::string fields[] = {
        names.Rename(parts.Label), parts.Mnemonic,
        parts.Mnemonic.empty() ? parts.Operand : names.Rename(parts.Operand)};
    std::string normal;
    // Empty fields are dropped and the rest joined by single spaces, e.g. label LOOP, mnemonic ADD
    // and operand X become "L1 ADD L2" in a source where LOOP and X are the first labels met.
    for (const std::string& field : fields) {
      if (field.empty()) continue;
      if (!normal.empty()) normal += ' ';
      normal += field;
    }
    text += normal + '\n';
  }
  return text;
}

SimilarityKey MakeSimilarityKey(std::u16string_view sourceText, const MachineState& assembled) {
  const Cell* memory = assembled.Memory();
  // Trailing zero words are cut, so programs that differ only in unused memory at the end have
  // equal images.
  std::size_t used = kMemorySize;
  while (used > 0 && memory[used - 1] == 0) --used;
  SimilarityKey key;
  // The image is the cells' raw bytes, used * sizeof(Cell) of them, compared byte for byte.
  key.Image.assign(reinterpret_cast<const char*>(memory), used * sizeof(Cell));
  key.Source = NormalisedSource(sourceText);
  key.Text = WideText(sourceText);
  return key;
}

std::vector<SimilarGroup> FindSimilarFiles(const std::vector<SimilarityKey>& keys) {
  Groups groups(keys.size());
  // Only image and normalised source join files; equal raw text always yields an equal normalised
  // source, so it needs no pass of its own.
  JoinEqual(
      keys, [](const SimilarityKey& k) { return std::string_view(k.Image); }, groups);
  JoinEqual(
      keys, [](const SimilarityKey& k) { return std::string_view(k.Source); }, groups);
  std::map<std::size_t, std::vector<std::size_t>> members;
  // The map's keys are the roots, each group's lowest index, so groups come out in order of their
  // first file, with members in rising index order.
  for (std::size_t i = 0; i < keys.size(); ++i) members[groups.Root(i)].push_back(i);
  std::vector<SimilarGroup> found;
  for (auto& [root, files] : members) {
    // Files alike to no other are left out.
    if (files.size() < 2) continue;
    found.push_back({files, Why(keys, files)});
  }
  return found;
}

void WriteSimilarGroups(std::ostream& out, const std::vector<SimilarGroup>& groups,
                        const std::vector<std::string>& fileNames) {
  if (groups.empty()) {
    out << "似ているファイル: なし\n";
    return;
  }
  out << "似ているファイル:\n";
  for (const SimilarGroup& group : groups) {
    out << ' ';
    for (std::size_t i = 0; i < group.Files.size(); ++i) {
      // The first name follows two spaces, later ones a comma, e.g. "  a.pel, b.pel（ソースが同じ）".
      out << (i == 0 ? " " : ", ") << ShownFileName(fileNames[group.Files[i]]);
    }
    out << "（" << group.Why << "）\n";
  }
}

}  // namespace pelmora::batch
