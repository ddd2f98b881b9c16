#include "platform/posix/process_start.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <string>

namespace pelmora::posix {
namespace {

std::optional<std::uint64_t> StartTimeOf(const std::string& processFolder) {
  std::ifstream file(processFolder + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  return StartInStatLine(line);
}

}  // namespace

std::optional<std::uint64_t> StartInStatLine(std::string_view line) {
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string_view::npos) return std::nullopt;
  std::size_t at = nameEnd + 1;  // the blank before field 3
  for (int field = 3; field < 22 && at != std::string_view::npos; ++field) {
    at = line.find(' ', at + 1);
  }
  if (at == std::string_view::npos) return std::nullopt;
  std::uint64_t start = 0;
  const char* first = line.data() + at + 1;
  const auto [end, error] = std::from_chars(first, line.data() + line.size(), start);
  if (error != std::errc() || end == first) return std::nullopt;
  return start;
}

std::optional<std::uint64_t> ProcessStartTime(long processId) {
  // Read once, so that this process keeps one name for its files even when
  // /proc cannot be read later (no descriptor left, say).
  static const long selfId = ::getpid();
  static const std::optional<std::uint64_t> self = StartTimeOf("/proc/self");
  if (processId == selfId) return self;
  return StartTimeOf("/proc/" + std::to_string(processId));
}

}  // namespace pelmora::posix
