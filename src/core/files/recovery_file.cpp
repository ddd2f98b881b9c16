/*
 * Saves a source pane's text, encoding and file name in a small line-and-block format, and finds,
 * reads and clears away such files that ended windows left behind. EncodeRecovery and
 * DecodeRecovery are inverses: a header line, an encoding line, then length-prefixed name and text
 * blocks, with the text kept as UTF-16 little-endian bytes. WriteRecoveryFile writes beside the
 * target and renames the result into place. FindLeftRecoveryFile and RemoveLeftPartialFiles parse
 * each folder entry's name into a process id and an optional start time, and act only on files
 * whose writer has ended. ReadLeftRecoveryFile then decodes the chosen file, renaming it aside
 * when it cannot.
 */
#include "core/files/recovery_file.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <random>

#include "core/files/file_bytes.h"
#include "core/files/file_save.h"

namespace pelmora {
namespace {

// DecodeRecovery rejects any bytes that do not begin with this line, byte for byte.
constexpr std::string_view kFirstLine = "Pelmora recovery 1\n";
constexpr std::string_view kPrefix = "recovery-";
constexpr std::string_view kSuffix = ".pelmora";
// Appended to a full recovery name, so "recovery-1-2.pelmora.new" no longer ends in kSuffix and
// WriterOfName rejects it until this suffix is stripped; kBrokenSuffix works the same way and
// keeps renamed files out of FindLeftRecoveryFile.
constexpr std::string_view kPartialSuffix = ".new";
constexpr std::string_view kBrokenSuffix = ".broken";

// Used in both directions: EncodingName writes these names and EncodingNamed reads them back, so
// each enum value needs exactly one entry here.
constexpr std::pair<SourceEncoding, std::string_view> kEncodingNames[] = {
    {SourceEncoding::CodePage932, "cp932"},
    {SourceEncoding::Utf8WithMark, "utf-8-bom"},
    {SourceEncoding::Utf8WithoutMark, "utf-8"},
    {SourceEncoding::Utf16Le, "utf-16le"},
    {SourceEncoding::Utf16Be, "utf-16be"}};

std::string_view EncodingName(SourceEncoding encoding) {
  for (const auto& [value, name] : kEncodingNames) {
    if (value == encoding) return name;
  }
  // A value missing from the table falls back to cp932, which is also RecoveredSource's default
  // encoding.
  return "cp932";
}

std::optional<SourceEncoding> EncodingNamed(std::string_view name) {
  for (const auto& [value, known] : kEncodingNames) {
    if (known == name) return value;
  }
  // An unknown name makes DecodeRecovery reject the whole file.
  return std::nullopt;
}

// Low byte first, so U+3042 gives the bytes 0x42 then 0x30. Each unit is copied as it is, so an
// unpaired surrogate survives the trip.
std::string Utf16LeBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

WideText TextOfUtf16LeBytes(std::string_view bytes) {
  WideText text;
  text.reserve(bytes.size() / 2);
  // The i + 1 bound drops a trailing odd byte; DecodeRecovery never passes one, since it rejects
  // odd-sized text blocks.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  return text;
}

// "key value\n" at the front of the rest; the value, and the rest moved on.
std::optional<std::string_view> TakeLine(std::string_view& rest, std::string_view key) {
  // The key must be followed by a space: "encoding utf-8\n" gives "utf-8", while "names 3" does
  // not match the key "name".
  if (!rest.starts_with(key) || rest.size() <= key.size() || rest[key.size()] != ' ') {
    return std::nullopt;
  }
  // The first newline in rest ends the value, so a value cannot hold a newline; byte content goes
  // through TakeBlock for that reason.
  const std::size_t end = rest.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view value = rest.substr(key.size() + 1, end - key.size() - 1);
  rest.remove_prefix(end + 1);
  return value;
}

// "key length\n" and that many bytes, then "\n".
std::optional<std::string_view> TakeBlock(std::string_view& rest, std::string_view key) {
  const std::optional<std::string_view> length = TakeLine(rest, key);
  if (!length) return std::nullopt;
  std::size_t size = 0;
  // The whole length field must be digits, so "3x" or an empty field fails; from_chars also fails
  // on a length too large for size_t.
  const auto [end, error] = std::from_chars(length->data(), length->data() + length->size(), size);
  if (error != std::errc() || end != length->data() + length->size()) return std::nullopt;
  // The size check also guards the rest[size] read. For "name 5\na.txt\n" the length is 5, rest[5]
  // is the newline, and the block is "a.txt"; because the length is explicit, a block may itself
  // contain newlines.
  if (rest.size() <= size || rest[size] != '\n') return std::nullopt;
  const std::string_view block = rest.substr(0, size);
  rest.remove_prefix(size + 1);
  return block;
}

// The inverse of TakeBlock: Block("name", "a.txt") gives "name 5\na.txt\n".
std::string Block(std::string_view key, std::string_view bytes) {
  return std::string(key) + " " + std::to_string(bytes.size()) + "\n" + std::string(bytes) + "\n";
}

std::optional<long> ReadProcessId(std::string_view text) {
  long processId = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), processId);
  // Zero and negative ids are refused; from_chars accepts a leading minus but no plus, so "-5"
  // parses and is then rejected.
  if (error != std::errc() || end != text.data() + text.size() || processId <= 0) {
    return std::nullopt;
  }
  return processId;
}

// Who wrote a recovery file, from its name: a window of this version, or
// only the process id of an older version's window.
struct Writer {
  long ProcessId = 0;
  std::optional<std::uint64_t> StartTime;
};

// Strips the prefix and suffix, then splits at the first dash. "recovery-4321-98765.pelmora" gives
// id 4321 with start 98765, and "recovery-4321.pelmora" gives id 4321 with no start.
// "recovery-4321-.pelmora", or a part that is not a number, gives nothing.
std::optional<Writer> WriterOfName(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  const std::size_t dash = name.find('-');
  // With no dash, substr(0, npos) is the whole remainder.
  const std::optional<long> processId = ReadProcessId(name.substr(0, dash));
  if (!processId) return std::nullopt;
  if (dash == std::string_view::npos) return Writer{*processId, std::nullopt};
  const std::string_view startText = name.substr(dash + 1);
  std::uint64_t start = 0;
  const auto [end, error] =
      std::from_chars(startText.data(), startText.data() + startText.size(), start);
  if (startText.empty() || error != std::errc() || end != startText.data() + startText.size()) {
    return std::nullopt;
  }
  return Writer{*processId, start};
}

// True when the file's window is gone: never this window, and not another
// that still runs.
bool WriterEnded(const Writer& writer, Platform& platform) {
  const WindowIdentity self = ThisWindow(platform);
  if (!writer.StartTime) {
    // This version never writes the older names, so one with this
    // window's id was left by an earlier run.
    return writer.ProcessId == self.ProcessId || !platform.ProcessExists(writer.ProcessId);
  }
  const WindowIdentity identity{writer.ProcessId, *writer.StartTime};
  // RunningProcess gives nothing when no process has the id or its start cannot be read, and that
  // compares unequal to identity, so the file counts as ended; a live process with the same id but
  // another start also makes it ended.
  return identity != self && RunningProcess(writer.ProcessId, platform) != identity;
}

// A number no process's start shows, drawn once, for a process whose own
// start cannot be read.
std::uint64_t StandInStart() {
  // A function-local static, so the number is drawn once per process and ThisWindow gives the same
  // identity at every call, which keeps this window's recovery file name stable. The first draw is
  // shifted into the upper 32 bits.
  static const std::uint64_t start = [] {
    std::random_device random;
    const std::uint64_t high = random();
    return high << 32 | random();
  }();
  return start;
}

std::string NameOf(const std::filesystem::path& path) {
  // Copies the path's UTF-8 bytes into a plain string for the error messages.
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace

WindowIdentity ThisWindow(Platform& platform) {
  const long processId = platform.ProcessId();
  const std::optional<std::uint64_t> start = platform.ProcessStart(processId);
  return WindowIdentity{processId, start ? *start : StandInStart()};
}

std::optional<WindowIdentity> RunningProcess(long processId, Platform& platform) {
  const std::optional<std::uint64_t> start = platform.ProcessStart(processId);
  if (!start) return std::nullopt;
  return WindowIdentity{processId, *start};
}

std::filesystem::path StateFolder(const char* xdgStateHome, const char* home) {
  // Only an absolute XDG_STATE_HOME counts. A relative or unset one falls through to HOME, and
  // when HOME fails the same test the empty path is returned. With XDG_STATE_HOME unset and
  // HOME=/home/u, the result is /home/u/.local/state/pelmora.
  if (xdgStateHome && xdgStateHome[0] == '/') {
    return std::filesystem::path(xdgStateHome) / "pelmora";
  }
  if (home && home[0] == '/') return std::filesystem::path(home) / ".local/state/pelmora";
  return {};
}

std::filesystem::path StateFolder() {
  return StateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::filesystem::path RecoveryFilePath(const std::filesystem::path& folder,
                                       const WindowIdentity& window) {
  // ProcessId 4321 and StartTime 98765 give recovery-4321-98765.pelmora, the form that
  // WriterOfName parses back.
  return folder / (std::string(kPrefix) + std::to_string(window.ProcessId) + '-' +
                   std::to_string(window.StartTime) + std::string(kSuffix));
}

std::string EncodeRecovery(const RecoveredSource& source) {
  // For Utf8WithoutMark, the name a.txt and a two-unit text, this is "Pelmora recovery 1\nencoding
  // utf-8\nname 5\na.txt\ntext 4\n" followed by four text bytes and a final newline.
  return std::string(kFirstLine) + "encoding " + std::string(EncodingName(source.Encoding)) + "\n" +
         Block("name", source.FileName) + Block("text", Utf16LeBytes(source.Text));
}

std::optional<RecoveredSource> DecodeRecovery(std::string_view bytes) {
  if (!bytes.starts_with(kFirstLine)) return std::nullopt;
  bytes.remove_prefix(kFirstLine.size());
  // Each Take call advances bytes, so the lines must appear in exactly this order.
  const std::optional<std::string_view> encodingName = TakeLine(bytes, "encoding");
  if (!encodingName) return std::nullopt;
  const std::optional<SourceEncoding> encoding = EncodingNamed(*encodingName);
  const std::optional<std::string_view> name = TakeBlock(bytes, "name");
  // The text block is read only when the name block parsed. The unknown-encoding check waits until
  // after this, so a single return covers every failure; leftover bytes or an odd text length also
  // reject the file.
  const std::optional<std::string_view> text = name ? TakeBlock(bytes, "text") : std::nullopt;
  if (!encoding || !text || text->size() % 2 != 0 || !bytes.empty()) return std::nullopt;
  return RecoveredSource{TextOfUtf16LeBytes(*text), *encoding, std::string(*name)};
}

void WriteRecoveryFile(const std::filesystem::path& path, const RecoveredSource& source,
                       Platform& platform) {
  // The temporary name is the path plus ".new", which RemoveLeftPartialFiles recognizes if a write
  // breaks off.
  std::filesystem::path temporary = path;
  temporary += kPartialSuffix;
  // Always throws; written says whether the temporary file may exist and must be removed first.
  // The message names the final path, not the temporary one.
  const auto fail = [&](int errorNumber, bool written) {
    if (written) platform.Remove(temporary);
    throw FileError(FileErrorMessage(NameOf(path), "保存できません", FileErrorReason(errorNumber)),
                    errorNumber);
  };
  // Each platform call returns zero on success or an errno value, which is passed to fail.
  if (const int error = MakeStateFolder(path.parent_path(), platform)) fail(error, false);
  const std::string bytes = EncodeRecovery(source);
  {
    std::unique_ptr<OpenFile> file;
    if (const int error = platform.Open(temporary, OpenMode::Replaced, 0666, file)) {
      fail(error, false);
    }
    bool changed = false;
    if (const int error = file->WriteAll(bytes, changed)) fail(error, true);
  }
  // The path itself is touched only here, after the whole write succeeded, so a failure at any
  // earlier step leaves the previous recovery file untouched.
  if (const int error = platform.Rename(temporary, path)) fail(error, true);
}

std::optional<std::filesystem::path> FindLeftRecoveryFile(const std::filesystem::path& folder,
                                                          Platform& platform) {
  // Entries without a modification time are skipped. Among the rest the newest wins, and because
  // the comparison is strict a tie keeps the first one listed; newestTime is read only once newest
  // is set.
  std::optional<std::filesystem::path> newest;
  std::filesystem::file_time_type newestTime;
  for (const FolderEntry& entry : platform.ListFolder(folder)) {
    const std::optional<Writer> writer = WriterOfName(entry.Name);
    if (!writer || !WriterEnded(*writer, platform) || !entry.Modified) continue;
    if (!newest || *entry.Modified > newestTime) {
      newest = folder / entry.Name;
      newestTime = *entry.Modified;
    }
  }
  return newest;
}

void RemoveLeftPartialFiles(const std::filesystem::path& folder, Platform& platform) {
  for (const FolderEntry& entry : platform.ListFolder(folder)) {
    std::string_view name = entry.Name;
    if (!name.ends_with(kPartialSuffix)) continue;
    // The ".new" suffix is stripped so the remaining name goes through the same writer check; a
    // partial file whose window still runs, this one included, is kept.
    name.remove_suffix(kPartialSuffix.size());
    const std::optional<Writer> writer = WriterOfName(name);
    if (!writer || !WriterEnded(*writer, platform)) continue;
    platform.Remove(folder / entry.Name);
  }
}

LeftRecovery ReadLeftRecoveryFile(const std::filesystem::path& path, Platform& platform) {
  LeftRecovery left;
  // A FileError from reading sets failure to its errno. A decode failure leaves it zero and gets
  // the generic reason instead. Other exception types are not caught here.
  int failure = 0;
  try {
    left.Source = DecodeRecovery(ReadFileBytes(path, platform));
    if (left.Source) return left;
  } catch (const FileError& error) {
    failure = error.ErrorNumber();
  }
  std::filesystem::path broken = path;
  broken += kBrokenSuffix;
  if (platform.Rename(path, broken) != 0) broken = path;  // offered again at the next start
  const std::string reason =
      failure ? FileErrorReason(failure) : std::string("復元用のファイルとして読めません");
  left.Message = FileErrorMessage(NameOf(broken), "開けません", reason);
  return left;
}

}  // namespace pelmora
