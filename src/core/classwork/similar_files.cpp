/*
 * Builds comparison keys for assembled programs and groups a class's files by equal keys.
 * MakeSimilarityKey pairs the memory image, with its trailing zero words trimmed, with
 * NormalisedSource. NormalisedSource renames labels through LabelNames, so copies that differ only
 * in label names or spacing compare equal. FindSimilarFiles first lets each model claim the files
 * that have its exact image. It then groups the remaining files by equal source and by equal image
 * through EqualKeys, and drops any image group that matches a source group.
 */
#include "core/classwork/similar_files.h"

#include <algorithm>
#include <map>

#include "core/assembler/assembler.h"
#include "core/assembler/source_line.h"
#include "core/files/source_file.h"

namespace pelmora {
namespace {

// Maps each label in the program's label table to L1, L2, ... in the order Rename first meets it.
// The map lasts across lines, so a label used before the line that defines it still keeps one name
// throughout.
class LabelNames {
 public:
  explicit LabelNames(LabelTable labels) : labels_(std::move(labels)) {}
  // A defined label's new name; any other text stays as it is.
  std::string Rename(const NarrowText& text) {
    // Words missing from the label table pass through unchanged.
    if (!labels_.contains(text)) return text;
    const auto known = names_.find(text);
    if (known != names_.end()) return known->second;
    // The number is one more than the count of names already given, so the third distinct label
    // becomes L3.
    std::string name(1, 'L');
    name += std::to_string(names_.size() + 1);
    names_.emplace(text, name);
    return name;
  }

  // Each word of an instruction's operand renamed, so that a note after it
  // that names a label ("stop A + B を Sum に") reads the same in a copy
  // whose labels were renamed throughout.
  std::string RenameWords(const NarrowText& text) {
    std::string renamed;
    std::size_t at = 0;
    while (at < text.size()) {
      // Words are runs between spaces and tabs. Each word is renamed on its own and the words are
      // rejoined with one space, so "  A \t B" with labels A and B becomes "L1 L2".
      const std::size_t start = text.find_first_not_of(" \t", at);
      if (start == std::string::npos) break;
      // find_first_of returns npos for the last word, and min clamps that to the end of the text.
      const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
      if (!renamed.empty()) renamed += ' ';
      renamed += Rename(text.substr(start, end - start));
      at = end;
    }
    return renamed;
  }

 private:
  LabelTable labels_;
  std::map<NarrowText, std::string> names_;
};

// The files whose keys, as `part` picks them, are equal, two or more, in the
// order of their first file. Files that a model claimed take no part.
template <typename Part>
std::vector<std::vector<std::size_t>> EqualKeys(
    const std::vector<std::optional<SimilarityKey>>& files, const std::vector<bool>& claimed,
    Part part) {
  // Maps each distinct key to the index of its group. The views point into the keys in files,
  // which outlive this map.
  std::map<std::string_view, std::size_t> groupOf;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i] || claimed[i]) continue;
    // emplace adds nothing for a key already seen, so a later file joins the group of the first
    // file with that key, and the groups stay in first-file order.
    const auto [at, added] = groupOf.emplace(part(*files[i]), groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(i);
  }
  std::vector<std::vector<std::size_t>> found;
  for (std::vector<std::size_t>& group : groups) {
    // A key held by just one file makes no group.
    if (group.size() >= 2) found.push_back(std::move(group));
  }
  return found;
}

}  // namespace

std::string NormalisedSource(std::u16string_view sourceText) {
  std::vector<NarrowText> lines;
  for (const WideText& line : SplitSourceLines(sourceText)) lines.push_back(ToNarrow(line));
  LabelNames names(CollectLabels(lines));
  std::string text;
  for (const NarrowText& line : lines) {
    const SourceLineParts parts = SplitSourceLine(line);
    // An operand on a line with no mnemonic is kept as it is; only an instruction's operand is
    // split into words and renamed.
    const std::string fields[] = {
        names.Rename(parts.Label), parts.Mnemonic,
        parts.Mnemonic.empty() ? parts.Operand : names.RenameWords(parts.Operand)};
    std::string normal;
    for (const std::string& field : fields) {
      // Empty fields are skipped, so a blank line adds only a newline.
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
  // Walks back past trailing zero words, so used ends just after the last non-zero word. An
  // all-zero memory gives used 0 and an empty Image.
  std::size_t used = kMemorySize;
  while (used > 0 && memory[used - 1] == 0) --used;
  SimilarityKey key;
  // The image holds the raw bytes of the used Cells, so two images are equal only when they have
  // the same words at the same addresses.
  key.Image.assign(reinterpret_cast<const char*>(memory), used * sizeof(Cell));
  key.Source = NormalisedSource(sourceText);
  return key;
}

std::string_view SimilarKindText(SimilarKind kind) {
  switch (kind) {
    case SimilarKind::Source:
      return "ラベル名と空白のほかはソースが同じ";
    case SimilarKind::Image:
      return "アセンブルしたメモリーの内容が同じ";
    case SimilarKind::Model:
      return "模範解答とメモリーの内容が同じ";
  }
  // Reached only for a value outside the listed kinds, and gives an empty text.
  return {};
}

std::vector<SimilarGroup> FindSimilarFiles(const std::vector<std::optional<SimilarityKey>>& files,
                                           const std::vector<SimilarityKey>& models) {
  // Each file goes to the first model whose image it has.
  std::vector<SimilarGroup> modelGroups;
  // claimed marks the files a model has taken. EqualKeys skips those files, so a file in a model's
  // group never also appears in a source or image group.
  std::vector<bool> claimed(files.size(), false);
  // Models are tried in order and claimed files are passed over. If two models have the same
  // image, the second one gets none of those files and so no group.
  for (std::size_t m = 0; m < models.size(); ++m) {
    SimilarGroup group{SimilarKind::Model, {}, m};
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (!files[i] || claimed[i] || files[i]->Image != models[m].Image) continue;
      claimed[i] = true;
      group.Files.push_back(i);
    }
    // A model that no file matches adds no group.
    if (!group.Files.empty()) modelGroups.push_back(std::move(group));
  }
  std::vector<SimilarGroup> found;
  const auto sources =
      EqualKeys(files, claimed, [](const SimilarityKey& k) { return std::string_view(k.Source); });
  for (const std::vector<std::size_t>& group : sources) {
    found.push_back({SimilarKind::Source, group, std::nullopt});
  }
  for (std::vector<std::size_t>& group : EqualKeys(
           files, claimed, [](const SimilarityKey& k) { return std::string_view(k.Image); })) {
    bool repeated = false;
    // An image group is dropped only when it has exactly the same indexes as some source group.
    // Both lists are built in ascending file order, so comparing the vectors compares the sets.
    for (const std::vector<std::size_t>& source : sources) repeated = repeated || source == group;
    if (!repeated) found.push_back({SimilarKind::Image, std::move(group), std::nullopt});
  }
  // The model groups go last, in the models' order, after every source and image group.
  for (SimilarGroup& group : modelGroups) found.push_back(std::move(group));
  return found;
}

}  // namespace pelmora
