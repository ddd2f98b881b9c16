#include "core/files/recovery_file.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <random>

#include "core/files/file_bytes.h"
#include "core/files/file_save.h"

namespace pelmora {
namespace {

constexpr std::string_view kFirstLine = "Pelmora recovery 1\n";
constexpr std::string_view kPrefix = "recovery-";
constexpr std::string_view kSuffix = ".pelmora";
constexpr std::string_view kPartialSuffix = ".new";
constexpr std::string_view kBrokenSuffix = ".broken";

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
  return "cp932";
}

std::optional<SourceEncoding> EncodingNamed(std::string_view name) {
  for (const auto& [value, known] : kEncodingNames) {
    if (known == name) return value;
  }
  return std::nullopt;
}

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
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  return text;
}

// "key value\n" at the front of the rest; the value, and the rest moved on.
std::optional<std::string_view> TakeLine(std::string_view& rest, std::string_view key) {
  if (!rest.starts_with(key) || rest.size() <= key.size() || rest[key.size()] != ' ') {
    return std::nullopt;
  }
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
  const auto [end, error] = std::from_chars(length->data(), length->data() + length->size(), size);
  if (error != std::errc() || end != length->data() + length->size()) return std::nullopt;
  if (rest.size() <= size || rest[size] != '\n') return std::nullopt;
  const std::string_view block = rest.substr(0, size);
  rest.remove_prefix(size + 1);
  return block;
}

std::string Block(std::string_view key, std::string_view bytes) {
  return std::string(key) + " " + std::to_string(bytes.size()) + "\n" + std::string(bytes) + "\n";
}

// Some process has the id, one that this user may signal or not.
bool ProcessRuns(long processId) {
  return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

// The start of the process in /proc/PID/stat: the 22nd field, counted after
// the name in parentheses, which may itself hold blanks and parentheses.
std::optional<std::uint64_t> StartTimeOf(const std::string& processFolder) {
  std::ifstream file(processFolder + "/stat");
  std::string stat;
  if (!std::getline(file, stat)) return std::nullopt;
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::size_t at = nameEnd + 1;  // the blank before field 3
  for (int field = 3; field < 22 && at != std::string::npos; ++field) {
    at = stat.find(' ', at + 1);
  }
  if (at == std::string::npos) return std::nullopt;
  std::uint64_t start = 0;
  const char* first = stat.data() + at + 1;
  const auto [end, error] = std::from_chars(first, stat.data() + stat.size(), start);
  if (error != std::errc() || end == first) return std::nullopt;
  return start;
}

std::optional<long> ReadProcessId(std::string_view text) {
  long processId = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), processId);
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

std::optional<Writer> WriterOfName(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  const std::size_t dash = name.find('-');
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
bool WriterEnded(const Writer& writer) {
  const WindowIdentity self = ThisWindow();
  if (!writer.StartTime) {
    // This version never writes the older names, so one with this
    // window's id was left by an earlier run.
    return writer.ProcessId == self.ProcessId || !ProcessRuns(writer.ProcessId);
  }
  const WindowIdentity identity{writer.ProcessId, *writer.StartTime};
  return identity != self && RunningProcess(writer.ProcessId) != identity;
}

std::string NameOf(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace

WindowIdentity ThisWindow() {
  static const WindowIdentity self = [] {
    const long processId = ::getpid();
    if (const std::optional<std::uint64_t> start = StartTimeOf("/proc/self")) {
      return WindowIdentity{processId, *start};
    }
    std::random_device random;
    const std::uint64_t high = random();
    return WindowIdentity{processId, high << 32 | random()};
  }();
  return self;
}

std::optional<WindowIdentity> RunningProcess(long processId) {
  const std::optional<std::uint64_t> start = StartTimeOf("/proc/" + std::to_string(processId));
  if (!start) return std::nullopt;
  return WindowIdentity{processId, *start};
}

std::filesystem::path StateFolder(const char* xdgStateHome, const char* home) {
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
  return folder / (std::string(kPrefix) + std::to_string(window.ProcessId) + '-' +
                   std::to_string(window.StartTime) + std::string(kSuffix));
}

std::string EncodeRecovery(const RecoveredSource& source) {
  return std::string(kFirstLine) + "encoding " + std::string(EncodingName(source.Encoding)) + "\n" +
         Block("name", source.FileName) + Block("text", Utf16LeBytes(source.Text));
}

std::optional<RecoveredSource> DecodeRecovery(std::string_view bytes) {
  if (!bytes.starts_with(kFirstLine)) return std::nullopt;
  bytes.remove_prefix(kFirstLine.size());
  const std::optional<std::string_view> encodingName = TakeLine(bytes, "encoding");
  if (!encodingName) return std::nullopt;
  const std::optional<SourceEncoding> encoding = EncodingNamed(*encodingName);
  const std::optional<std::string_view> name = TakeBlock(bytes, "name");
  const std::optional<std::string_view> text = name ? TakeBlock(bytes, "text") : std::nullopt;
  if (!encoding || !text || text->size() % 2 != 0 || !bytes.empty()) return std::nullopt;
  return RecoveredSource{TextOfUtf16LeBytes(*text), *encoding, std::string(*name)};
}

void WriteRecoveryFile(const std::filesystem::path& path, const RecoveredSource& source) {
  std::filesystem::path temporary = path;
  temporary += kPartialSuffix;
  const auto fail = [&](int errorNumber, bool written) {
    if (written) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
    }
    throw FileError(FileErrorMessage(NameOf(path), "保存できません", FileErrorReason(errorNumber)),
                    errorNumber);
  };
  if (const int error = MakeStateFolder(path.parent_path())) fail(error, false);
  const std::string bytes = EncodeRecovery(source);
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    errno = 0;
    if (!file) fail(errno, false);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    if (!file) fail(errno ? errno : ENOSPC, true);
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) fail(error.value(), true);
}

std::optional<std::filesystem::path> FindLeftRecoveryFile(const std::filesystem::path& folder) {
  std::optional<std::filesystem::path> newest;
  std::filesystem::file_time_type newestTime;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::optional<Writer> writer = WriterOfName(entry.path().filename().string());
    if (!writer || !WriterEnded(*writer)) continue;
    const std::filesystem::file_time_type time = entry.last_write_time(error);
    if (error) continue;
    if (!newest || time > newestTime) {
      newest = entry.path();
      newestTime = time;
    }
  }
  return newest;
}

void RemoveLeftPartialFiles(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (!name.ends_with(kPartialSuffix)) continue;
    name.resize(name.size() - kPartialSuffix.size());
    const std::optional<Writer> writer = WriterOfName(name);
    if (!writer || !WriterEnded(*writer)) continue;
    std::error_code ignored;
    std::filesystem::remove(entry.path(), ignored);
  }
}

LeftRecovery ReadLeftRecoveryFile(const std::filesystem::path& path) {
  LeftRecovery left;
  int failure = 0;
  try {
    left.Source = DecodeRecovery(ReadFileBytes(path));
    if (left.Source) return left;
  } catch (const FileError& error) {
    failure = error.ErrorNumber();
  }
  std::filesystem::path broken = path;
  broken += kBrokenSuffix;
  std::error_code error;
  std::filesystem::rename(path, broken, error);
  if (error) broken = path;  // offered again at the next start
  const std::string reason =
      failure ? FileErrorReason(failure) : std::string("復元用のファイルとして読めません");
  left.Message = FileErrorMessage(NameOf(broken), "開けません", reason);
  return left;
}

}  // namespace pelmora
