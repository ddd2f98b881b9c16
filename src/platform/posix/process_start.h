// When a process started, as Linux gives it in /proc/PID/stat.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pelmora::posix {

// The start in a /proc/PID/stat line: the 22nd field, counted after the name
// in parentheses, which may itself hold blanks and parentheses.
std::optional<std::uint64_t> StartInStatLine(std::string_view line);

// The start of the process with the id; nothing when none runs or its
// /proc entry cannot be read. This process's own is read once.
std::optional<std::uint64_t> ProcessStartTime(long processId);

}  // namespace pelmora::posix
