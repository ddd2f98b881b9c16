#include "core/classwork/program_files.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/text/file_name_text.h"

namespace pelmora {
namespace {

// The folders and the file's name; empty parts, "." and ".." name no folder
// of the student's.
std::vector<std::string_view> PathParts(std::string_view path) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != "." && part != "..") parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The name without its ending; a name whose only dot is its first has none.
std::string_view Stem(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// Valid UTF-8, no control character and no slash or backslash.
std::string SafeName(std::string_view name) {
  std::string safe = FileNameText(name);
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\') c = '_';
  }
  return safe;
}

struct Naming {
  std::vector<std::string_view> Folders;
  std::string_view Stem;
  std::size_t Depth = 0;  // the folders taken in front, from the nearest

  std::string Base() const {
    std::string base;
    for (std::size_t k = Folders.size() - Depth; k < Folders.size(); ++k) {
      base += SafeName(Folders[k]) + '_';
    }
    base += SafeName(Stem);
    return base == "." || base == ".." || base.empty() ? "feedback" : base;
  }
};

}  // namespace

bool IsProgramFileName(std::string_view path) {
  const std::string_view name = path.substr(path.rfind('/') + 1);
  if (name.empty() || name.front() == '.') return false;
  const std::string lower = LowerAscii(name);
  return std::any_of(kProgramFileEndings.begin(), kProgramFileEndings.end(),
                     [&](std::string_view ending) {
                       return lower.size() > ending.size() && lower.ends_with(ending);
                     });
}

bool IsPassedOverFolderName(std::string_view name) {
  return name.starts_with('.') || name == "__MACOSX";
}

bool PathBefore(std::string_view a, std::string_view b) {
  while (true) {
    const std::size_t slashA = a.find('/');
    const std::size_t slashB = b.find('/');
    const std::string_view partA = a.substr(0, slashA);
    const std::string_view partB = b.substr(0, slashB);
    if (partA != partB) return partA < partB;
    if (slashA == std::string_view::npos || slashB == std::string_view::npos) {
      return slashA == std::string_view::npos && slashB != std::string_view::npos;
    }
    a.remove_prefix(slashA + 1);
    b.remove_prefix(slashB + 1);
  }
}

void SortByPath(std::vector<std::string>& paths) {
  std::stable_sort(paths.begin(), paths.end(),
                   [](const std::string& a, const std::string& b) { return PathBefore(a, b); });
}

std::vector<std::string> FeedbackFileNames(const std::vector<std::string>& paths,
                                           const std::function<bool(std::string_view)>& taken) {
  std::vector<Naming> namings;
  for (const std::string& path : paths) {
    Naming naming;
    naming.Folders = PathParts(path);
    if (!naming.Folders.empty()) {
      naming.Stem = Stem(naming.Folders.back());
      naming.Folders.pop_back();
    }
    namings.push_back(std::move(naming));
  }
  // Files that share a name take one more folder each round, while they
  // have one, until no two names are alike or no folder is left to take.
  for (bool changed = true; changed;) {
    changed = false;
    std::map<std::string, std::vector<std::size_t>> sharing;
    for (std::size_t i = 0; i < namings.size(); ++i) {
      sharing[LowerAscii(namings[i].Base())].push_back(i);
    }
    for (const auto& shared : sharing) {
      const std::vector<std::size_t>& files = shared.second;
      // Files in the same folder are told apart by their suffixes alone.
      const auto sameFolders = [&](std::size_t i) {
        return std::equal(
            namings[i].Folders.begin(), namings[i].Folders.end(),
            namings[files.front()].Folders.begin(), namings[files.front()].Folders.end(),
            [](std::string_view a, std::string_view b) { return LowerAscii(a) == LowerAscii(b); });
      };
      if (files.size() < 2 || std::all_of(files.begin(), files.end(), sameFolders)) continue;
      for (const std::size_t i : files) {
        if (namings[i].Depth < namings[i].Folders.size()) {
          ++namings[i].Depth;
          changed = true;
        }
      }
    }
  }
  // A file's own name goes before another's suffix: the plain names are
  // reserved first.
  std::set<std::string> reserved;
  for (const Naming& naming : namings) reserved.insert(LowerAscii(naming.Base() + ".txt"));
  std::vector<std::string> names;
  std::set<std::string> used;
  const auto free = [&](const std::string& name) {
    return !used.contains(LowerAscii(name)) && !(taken && taken(name));
  };
  for (const Naming& naming : namings) {
    const std::string base = naming.Base();
    std::string name = base + ".txt";
    for (int n = 1; !free(name);) {
      do {
        name = base + '-' + std::to_string(++n) + ".txt";
      } while (reserved.contains(LowerAscii(name)));
    }
    used.insert(LowerAscii(name));
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace pelmora
