/*
 * Writes the similar-file section of the plain report from groups built elsewhere, with each
 * file's points beside its name. One pass over the groups fills two texts: groups that match a
 * model solution, headed by that model's name, and all other kinds, headed by their kind's text.
 * The model section appears only when model names were given.
 */
#include "batch/similar_report.h"

#include "core/text/file_name_text.h"

namespace pelmora::batch {
namespace {

// "a.pel（得点 4/5）、b.pel（得点 0/5）"
std::string FileList(const SimilarGroup& group, const std::vector<ClassFile>& files) {
  std::string text;
  for (const std::size_t f : group.Files) {
    const FileGrade& grade = files[f].Grade;
    // Files in a group are separated by the Japanese comma 、.
    if (!text.empty()) text += "、";
    text += ShownFileName(files[f].Path) + "（得点 " + std::to_string(grade.Points()) + '/' +
            std::to_string(grade.MaxPoints()) + "）";
  }
  return text;
}

}  // namespace

void WriteSimilarGroups(std::ostream& out, const std::vector<SimilarGroup>& groups,
                        const std::vector<ClassFile>& files,
                        const std::vector<std::string>& modelNames) {
  std::string similar;
  std::string models;
  for (const SimilarGroup& group : groups) {
    const std::string list = FileList(group, files);
    // A model group is headed by the name at index group.Model in modelNames; other groups by
    // their kind's text.
    if (group.Kind == SimilarKind::Model) {
      models += "  " + ShownFileName(modelNames[*group.Model]) + ": " + list + '\n';
    } else {
      similar += "  " + std::string(SimilarKindText(group.Kind)) + ": " + list + '\n';
    }
  }
  out << (similar.empty() ? "似ているファイル: なし\n" : "似ているファイル:\n" + similar);
  // With no model names the model heading is left out altogether, not even written with なし.
  if (modelNames.empty()) return;
  const std::string heading = std::string(SimilarKindText(SimilarKind::Model)) + "ファイル";
  out << (models.empty() ? heading + ": なし\n" : heading + ":\n" + models);
}

}  // namespace pelmora::batch
