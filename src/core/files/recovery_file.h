// The recovery file: a changed source pane written out when the window is
// ended without its question (a signal, the desktop session's end) and
// every half minute while it is changed, so that the next start can offer
// it back. One file per running window, named by its process id and the
// time its process started, so that a later window with the same process id
// knows the file is not its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/platform.h"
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

// A running window's process: its id, and when it started, in the clock
// ticks since boot that the kernel gives (/proc/PID/stat). Where that
// cannot be read, this process takes a random number instead, which no
// other process shows.
struct WindowIdentity {
  long ProcessId = 0;
  std::uint64_t StartTime = 0;
  bool operator==(const WindowIdentity&) const = default;
};

// This process, the same at every call.
WindowIdentity ThisWindow(Platform& platform = SystemPlatform());

// The process running now with the id; nothing when none runs or its start
// cannot be read.
std::optional<WindowIdentity> RunningProcess(long processId, Platform& platform = SystemPlatform());

// "recovery-PID-START.pelmora" in the folder. Older versions named the file
// "recovery-PID.pelmora".
std::filesystem::path RecoveryFilePath(const std::filesystem::path& folder,
                                       const WindowIdentity& window);

// The file's bytes; the text is kept as UTF-16 so that any pane text,
// even one with an unpaired surrogate, comes back the same.
std::string EncodeRecovery(const RecoveredSource& source);
// Nothing when the bytes are not a recovery file.
std::optional<RecoveredSource> DecodeRecovery(std::string_view bytes);

// Writes beside the file (its name with ".new") and renames, so that a crash
// leaves the last whole recovery file; a write that fails removes what it
// wrote. Makes the folder when missing. Throws FileError.
void WriteRecoveryFile(const std::filesystem::path& path, const RecoveredSource& source,
                       Platform& platform = SystemPlatform());

// The newest recovery file in the folder that this window did not write and
// whose window no longer runs; nothing when there is none. A file of this
// version's names is left when its process id runs now with another start
// (the id was given again); a file of the older names, when no other
// process has its id, or when it is this window's id, which writes no such
// name.
std::optional<std::filesystem::path> FindLeftRecoveryFile(const std::filesystem::path& folder,
                                                          Platform& platform = SystemPlatform());

// Removes the ".new" files that windows no longer running left in the
// folder when a write broke off.
void RemoveLeftPartialFiles(const std::filesystem::path& folder,
                            Platform& platform = SystemPlatform());

// What a left recovery file gives: its text, or the message for a file that
// cannot be read (unreadable, too large, no regular file) or holds no
// recovery file. Such a file is renamed with ".broken" after its name, so
// that it is not offered again; the message names it there.
struct LeftRecovery {
  std::optional<RecoveredSource> Source;
  std::string Message;
};
LeftRecovery ReadLeftRecoveryFile(const std::filesystem::path& path,
                                  Platform& platform = SystemPlatform());

}  // namespace pelmora
