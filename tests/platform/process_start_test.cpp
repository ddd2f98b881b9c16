/*
 * Checks that a process's start time is taken from its /proc/PID/stat line. The first test feeds
 * StartInStatLine a table of lines. It expects the value after the 18 in kMiddle, or nothing when
 * the line is cut short, the name never closes or that field is not a number. The second test
 * reads /proc/self/stat itself and holds ProcessStartTime to that parse.
 */
#include "platform/posix/process_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace pelmora::posix {
namespace {

// Fields 3 to 21 of a /proc/PID/stat line, before the start.
constexpr const char* kMiddle = "S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18";

// The third row only parses if the name ends at its last closing parenthesis, since splitting at
// the first would shift every later field.
TEST(ProcessStart, IsTheTwentySecondFieldAfterTheName) {
  const std::string middle = kMiddle;
  const struct {
    const char* what;
    std::string line;
    std::optional<std::uint64_t> start;
  } rows[] = {
      {"a plain name", "1234 (bash) " + middle + " 56789 100 200", 56789},
      {"the last field", "1234 (bash) " + middle + " 56789", 56789},
      {"a name with blanks and parentheses", "1234 (a) b (c) 1 2) " + middle + " 56789 100", 56789},
      {"cut before the start", "1234 (bash) " + middle, std::nullopt},
      {"no end of the name", "1234 (bash " + middle + " 56789", std::nullopt},
      {"no number", "1234 (bash) " + middle + " x 100", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(StartInStatLine(row.line), row.start) << row.what;
  }
}

TEST(ProcessStart, IsReadFromProc) {
  std::ifstream file("/proc/self/stat");
  std::string line;
  // Without a readable /proc there is nothing to compare against, so the test is skipped rather
  // than failed.
  if (!std::getline(file, line)) GTEST_SKIP() << "no /proc";
  const std::optional<std::uint64_t> start = ProcessStartTime(::getpid());
  ASSERT_TRUE(start);
  EXPECT_EQ(start, StartInStatLine(line));
  EXPECT_EQ(ProcessStartTime(::getpid()), start);
  EXPECT_TRUE(ProcessStartTime(::getppid()));
  // Above the largest process id the kernel gives.
  EXPECT_EQ(ProcessStartTime(99999999), std::nullopt);
}

}  // namespace
}  // namespace pelmora::posix
