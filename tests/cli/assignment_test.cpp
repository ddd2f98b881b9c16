/*
 * Tests ParseAssignment, which reads an assignment's TOML text. The text holds a title, an
 * instruction limit, and one [[case]] table per case. Each case gives memory to set, values to
 * expect, a start, an expected outcome, register values, an instruction bound and points. Cases
 * without a name are named by their position, and missing keys take defaults. A bad value throws
 * AssignmentError, whose message begins with file:line: and, for most errors, the column.
 */
#include "batch/assignment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora::batch {
namespace {

TEST(AssignmentTest, ReadsEveryKey) {
  // Every key appears once. The set table mixes a label target with an address target written as
  // the string "0004", whose value "$FFFF" is hexadecimal.
  const Assignment assignment = ParseAssignment(R"(
title = "課題"
max-instructions = 500
[[case]]
name = "a"
set = { A = -8, "0004" = "$FFFF" }
expect = { Sum = -3 }
start = "Main"
outcome = "limit"
accumulator = 0x7FFFFFFF
program-counter = 4
instructions-at-most = 9
[[case]]
start = 12
)",
                                                "t.toml");
  EXPECT_EQ(assignment.Title, "課題");
  EXPECT_EQ(assignment.InstructionLimit, 500u);
  ASSERT_EQ(assignment.Cases.size(), 2u);
  const AssignmentCase& a = assignment.Cases[0];
  EXPECT_EQ(a.Name, "a");
  // Tables come in key order.
  ASSERT_EQ(a.Set.size(), 2u);
  // "0004" sorts before "A", so the address entry comes first, and $FFFF reads as 65535, not -1.
  EXPECT_EQ(a.Set[0].Target.Address, 4);
  EXPECT_EQ(a.Set[0].Value, 65535);
  EXPECT_EQ(a.Set[1].Target.Label, "A");
  EXPECT_EQ(a.Set[1].Value, -8);
  ASSERT_EQ(a.Expect.size(), 1u);
  EXPECT_EQ(a.Expect[0].Expected, -3);
  EXPECT_EQ(a.Start.Label, "Main");
  EXPECT_EQ(a.Outcome, FileOutcome::Limit);
  // 0x7FFFFFFF is a TOML hexadecimal integer, the largest 32-bit signed value.
  EXPECT_EQ(a.Accumulator, 2147483647);
  EXPECT_EQ(a.ProgramCounter, 4);
  EXPECT_EQ(a.InstructionsAtMost, 9u);
  const AssignmentCase& b = assignment.Cases[1];
  // The second case is named from its one-based position; its outcome defaults to Stopped and its
  // accumulator to unset.
  EXPECT_EQ(b.Name, "ケース 2");
  EXPECT_EQ(b.Start.Address, 12);
  EXPECT_EQ(b.Outcome, FileOutcome::Stopped);
  EXPECT_FALSE(b.Accumulator);
  EXPECT_EQ(ParseAssignment("[[case]]\n", "t.toml").InstructionLimit, kDefaultInstructionLimit);
}

TEST(AssignmentTest, PointsAreOneUnlessGiven) {
  const Assignment assignment =
      ParseAssignment("[[case]]\npoints = 1000000\n[[case]]\nname = \"b\"\n", "t.toml");
  ASSERT_EQ(assignment.Cases.size(), 2u);
  EXPECT_EQ(assignment.Cases[0].Points, 1000000u);
  // Points default to 1, and 1000000 is accepted while 1000001 is refused below.
  EXPECT_EQ(assignment.Cases[1].Points, 1u);
}

TEST(AssignmentTest, RefusesWithTheFileLineAndColumn) {
  struct Row {
    std::string text;
    std::string position;  // the message begins with it
  };
  const std::vector<Row> rows = {
      {"title = \n", "t.toml:1:"},
      {"", "t.toml:1:1:"},  // no case
      {"title = 3\n[[case]]\n", "t.toml:1:9:"},
      {"max-instructions = -1\n[[case]]\n", "t.toml:1:20:"},
      {"case = 1\n", "t.toml:1:8:"},
      {"[[case]]\nname = \"a\"\n[[case]]\nname = \"a\"\n", "t.toml:3:"},
      {"[[case]]\nexepct = { A = 1 }\n", "t.toml:2:1:"},
      {"[[case]]\nset = 5\n", "t.toml:2:7:"},
      {"[[case]]\nset = { A = 1.5 }\n", "t.toml:2:13:"},
      {"[[case]]\nset = { A = 2147483648 }\n", "t.toml:2:13:"},
      {"[[case]]\nexpect = { A = -2147483649 }\n", "t.toml:2:16:"},
      {"[[case]]\nexpect = { 8192 = 1 }\n", "t.toml:2:12:"},
      {"[[case]]\nstart = 9000\n", "t.toml:2:9:"},
      {"[[case]]\noutcome = \"stop\"\n", "t.toml:2:11:"},
      {"[[case]]\ninstructions-at-most = -5\n", "t.toml:2:24:"},
      {"[[case]]\npoints = 0\n", "t.toml:2:10:"},
      {"[[case]]\npoints = -2\n", "t.toml:2:10:"},
      {"[[case]]\npoints = 1000001\n", "t.toml:2:10:"},
      {"[[case]]\npoints = 1.5\n", "t.toml:2:10:"},
      {"[[case]]\npoints = \"3\"\n", "t.toml:2:10:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    try {
      ParseAssignment(row.text, "t.toml");
      // Reaching this line means the text was accepted without an error.
      ADD_FAILURE() << "accepted";
    } catch (const AssignmentError& error) {
      // Only the position prefix is compared, so the wording after it may change.
      EXPECT_EQ(std::string(error.what()).substr(0, row.position.size()), row.position)
          << error.what();
    }
  }
}

}  // namespace
}  // namespace pelmora::batch
