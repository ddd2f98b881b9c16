// The recovery file: a changed source pane written out when the window is
// ended without its question (a signal, the desktop session's end) and
// every half minute while it is changed, so that the next start can offer
// it back. One file per running window, named by its process id.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/source_file.h"

namespace pelmora {

struct RecoveredSource {
  WideText Text;  // as its file holds it, lines separated by CR LF
  SourceEncoding Encoding = SourceEncoding::CodePage932;  // how it was read
  std::string FileName;  // the file last opened or saved, empty when none
  bool operator==(const RecoveredSource&) const = default;
};

// $XDG_STATE_HOME/pelmora, or $HOME/.local/state/pelmora when that is not
// an absolute path; empty when neither can be used.
std::filesystem::path StateFolder(const char* xdgStateHome, const char* home);
// The same from the environment.
std::filesystem::path StateFolder();

// The recovery file of the process in the folder.
std::filesystem::path RecoveryFilePath(const std::filesystem::path& folder, long processId);

// The file's bytes; the text is kept as UTF-16 so that any pane text,
// even one with an unpaired surrogate, comes back the same.
std::string EncodeRecovery(const RecoveredSource& source);
// Nothing when the bytes are not a recovery file.
std::optional<RecoveredSource> DecodeRecovery(std::string_view bytes);

// Writes beside the file and renames, so that a crash leaves the last whole
// recovery file; makes the folder when missing. Throws FileError.
void WriteRecoveryFile(const std::filesystem::path& path, const RecoveredSource& source);

// The newest recovery file in the folder left by a process that is no
// longer running; nothing when there is none.
std::optional<std::filesystem::path> FindLeftRecoveryFile(const std::filesystem::path& folder);

}  // namespace pelmora
