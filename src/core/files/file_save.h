// Writing a file over its old content in place, for a folder that takes no
// new files, so that no temporary file can be renamed over it. A failed
// write leaves the old bytes as they were.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmora {

// "ファイル「name」は既に存在します。置き換えますか?", the file named as the
// file messages name it.
std::string OverwriteQuestionText(const std::string& fileName);

// True when the path names an existing regular file that may be written,
// in a folder that takes no new files: only an in-place write can save it.
bool TakesOnlyInPlaceWrites(const std::filesystem::path& path);

// Makes the folder with the folders above it, readable by its owner only
// when it is new (it holds the user's texts); the error number, or 0.
int MakeStateFolder(const std::filesystem::path& folder);

// The name under which WriteFileInPlace keeps the old content in the folder.
std::filesystem::path OriginalCopyPath(const std::filesystem::path& path,
                                       const std::filesystem::path& copyFolder);

// Copies the old content into copyFolder, then writes the bytes over the
// file, flushes them to the disk and cuts the file to their length. When
// any step fails, the old content is written back and the copy removed.
// Throws FileError "ファイル「name」を保存できません: reason"; when the old
// content could not be written back either, the message says so and names
// the copy, which is kept.
void WriteFileInPlace(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& copyFolder);

}  // namespace pelmora
