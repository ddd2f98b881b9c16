#include "core/files/recovery_file.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>

#include "core/files/file_bytes.h"
#include "core/files/file_save.h"

namespace pelmora {
namespace {

constexpr std::string_view kFirstLine = "Pelmora recovery 1\n";
constexpr std::string_view kPrefix = "recovery-";
constexpr std::string_view kSuffix = ".pelmora";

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

bool ProcessRuns(long processId) {
  return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

// The process id in a recovery file's name; nothing for any other name.
std::optional<long> ProcessOfName(const std::string& name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size() - kSuffix.size();
  long processId = 0;
  const auto [end, error] = std::from_chars(first, last, processId);
  if (error != std::errc() || end != last || processId <= 0) return std::nullopt;
  return processId;
}

}  // namespace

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

std::filesystem::path RecoveryFilePath(const std::filesystem::path& folder, long processId) {
  return folder / (std::string(kPrefix) + std::to_string(processId) + std::string(kSuffix));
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
  const auto fail = [&path](int errorNumber) {
    const std::u8string name = path.u8string();
    throw FileError(FileErrorMessage(std::string(name.begin(), name.end()), "保存できません",
                                     FileErrorReason(errorNumber)));
  };
  if (const int error = MakeStateFolder(path.parent_path())) fail(error);
  std::filesystem::path temporary = path;
  temporary += ".new";
  const std::string bytes = EncodeRecovery(source);
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    errno = 0;
    if (!file) fail(errno);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    if (!file) fail(errno ? errno : ENOSPC);
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    const int renameError = error.value();
    std::filesystem::remove(temporary, error);
    fail(renameError);
  }
}

std::optional<std::filesystem::path> FindLeftRecoveryFile(const std::filesystem::path& folder) {
  std::optional<std::filesystem::path> newest;
  std::filesystem::file_time_type newestTime;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::optional<long> processId = ProcessOfName(entry.path().filename().string());
    if (!processId || *processId == ::getpid() || ProcessRuns(*processId)) continue;
    const std::filesystem::file_time_type time = entry.last_write_time(error);
    if (error) continue;
    if (!newest || time > newestTime) {
      newest = entry.path();
      newestTime = time;
    }
  }
  return newest;
}

}  // namespace pelmora
