// Saving a file: the name the user chose followed to the file it leads to,
// and the bytes written beside that file and renamed over it, or, for a
// folder that takes no new files or a file of several names, over its old
// content in place. A failed write leaves the old bytes as they were.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/files/platform.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// "ファイル「name」は既に存在します。置き換えますか?", the file named as the
// file messages name it.
std::string OverwriteQuestionText(const std::string& fileName);

// "ファイル「name」は「target」へのリンクです。リンク先を置き換えますか?"
std::string LinkQuestionText(const std::string& fileName, const std::string& targetName);

// The file a save onto a name writes.
struct SaveTarget {
  std::filesystem::path File;  // the name itself, or the file its links lead to
  bool ThroughLink = false;    // the name is a symbolic link
};

// Follows the name's symbolic links to the file a save writes. Throws
// FileError "ファイル「name」を保存できません: reason" for a link that
// another user made in a folder that is sticky or that others may write,
// unless that user owns the folder (the kernel's fs.protected_symlinks
// rule, for every such folder, as a shared class folder is), and for links
// that lead round in a circle.
SaveTarget FindSaveTarget(const std::filesystem::path& name, Platform& platform = SystemPlatform());

// What a save over an existing file kept of it.
struct SavedFile {
  bool OwnerKept = true;  // its owner and group
  bool ModeKept = true;   // its access rights
};

// Writes the bytes as the whole new content of the file, which is never
// followed as a link. A new file, or one of one name, is written to a
// temporary file beside it (".pelmora-XXXXXXXX.tmp"), flushed, given the old
// file's owner, group and access rights as far as the user may give them,
// and renamed over it. A file of several names (hard links), or one in a
// folder that takes no new files, is written in place by WriteFileInPlace,
// which keeps everything of it. A name that is a folder, a pipe or a
// device, or a file the user may not write, is refused. Throws FileError.
SavedFile SaveFile(const std::filesystem::path& file, std::string_view bytes,
                   const std::filesystem::path& copyFolder, Platform& platform = SystemPlatform());

// The note on what the save could not keep ("元のファイルの所有者を保てません
// でした"), empty when it kept everything.
WideText SavedFileKeptNote(const SavedFile& saved);

// True when the path names an existing regular file that may be written,
// in a folder that takes no new files: only an in-place write can save it.
bool TakesOnlyInPlaceWrites(const std::filesystem::path& path,
                            Platform& platform = SystemPlatform());

// Makes the folder with the folders above it, readable by its owner only
// when it is new (it holds the user's texts); the error number, or 0.
int MakeStateFolder(const std::filesystem::path& folder, Platform& platform = SystemPlatform());

// The name under which WriteFileInPlace keeps the old content in the folder:
// "original-PID-name", PID the id of the process that saves.
std::filesystem::path OriginalCopyPath(const std::filesystem::path& path,
                                       const std::filesystem::path& copyFolder, long processId);

// Copies the old content into copyFolder, then writes the bytes over the
// file, flushes them to the disk and cuts the file to their length. When
// any step fails, the old content is written back and the copy removed.
// Throws FileError "ファイル「name」を保存できません: reason"; when the old
// content could not be written back either, the message says so and names
// the copy, which is kept.
void WriteFileInPlace(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& copyFolder,
                      Platform& platform = SystemPlatform());

}  // namespace pelmora
