// The files of a class: which names count as programs, the order of their
// paths, and the names of their feedback files. Paths are texts with "/"
// between folders, as a folder's walk, a chosen folder or a zip gives them;
// nothing here touches a file.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// The endings of a program file's name, letter case aside.
inline constexpr std::array<std::string_view, 2> kProgramFileEndings = {".pel", ".txt"};

// Said of a file of a class that is not a program, before its name:
// "プログラムではないので飛ばしました: taro/memo.md".
inline constexpr std::string_view kNotProgramText = "プログラムではないので飛ばしました";

// Whether the path's last part names a program: it ends with one of
// kProgramFileEndings and does not begin with "." (a hidden file, such as
// the "._taro.pel" that macOS leaves in a zip).
bool IsProgramFileName(std::string_view path);

// Whether a folder of a class is passed over with all it holds: a hidden
// one (".git"), or the "__MACOSX" that macOS puts into a zip beside the
// files.
bool IsPassedOverFolderName(std::string_view name);

// Path order: folder by folder, each name compared by its bytes (so by code
// point in UTF-8), a folder's own files before its subfolders' only where
// their names say so. "a/b.pel" comes before "a-b.pel" and "a/c/d.pel".
bool PathBefore(std::string_view a, std::string_view b);

// The paths in path order; paths that are equal keep their order.
void SortByPath(std::vector<std::string>& paths);

// A name for each path's feedback file, in the same order: the file's name
// without its folder and ending, with ".txt"; where two files would share a
// name (letter case aside, as on Windows), each of them takes as many of
// its folders in front, joined by "_", as tell them apart
// ("taro/prog.pel" and "hanako/prog.pel" give "taro_prog.txt" and
// "hanako_prog.txt"); names still shared get "-2", "-3", ... in order, as
// does a name that taken says is not to be used. A name keeps no control
// character, slash or backslash (each becomes "_").
std::vector<std::string> FeedbackFileNames(
    const std::vector<std::string>& paths,
    const std::function<bool(std::string_view)>& taken = nullptr);

}  // namespace pelmora
