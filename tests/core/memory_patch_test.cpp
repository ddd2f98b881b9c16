/*
 * Checks that a memory patch text writes exactly one word, or else reports the error message with
 * memory unchanged. Every cell starts at 7 and the whole of Cells is compared, so any stray write
 * shows.
 */
#include "core/machine/memory_patch.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

struct PatchCase {
  std::u16string text;
  std::optional<Cell> address;  // absent: the message, nothing written
  Cell value;
};

// Value digits weigh as binary places, and only the first 16 are read: "20" gives 4, sixteen 9s
// give 9 × 65535 = 589815, and a 17th digit is dropped. Either ':' or '-' separates the two parts.
const PatchCase kPatchCases[] = {
    {u"0010:0000000000000101", 10, 5},
    {u"8191:1111111111111111", 8191, 65535},
    {u"0010-0000000000000101", 10, 5},
    {u"0010:101", 10, 5},
    {u"0010:2", 10, 2},
    {u"0010:00000000000000011", 10, 1},
    {u"10", 10, 0},
    {u"", 0, 0},
    {u"0010:0000000000000020", 10, 4},
    {u"0010:9999999999999999", 10, 589815},
    {u"8192:0000000000000001", std::nullopt, 0},
    {u"9999:0000000000000001", std::nullopt, 0},
    {u"001:0000000000000101", std::nullopt, 0},
    {u" 010:0000000000000101", std::nullopt, 0},
    {u"0010：0000000000000101", std::nullopt, 0},
    {u"0010:000000000000010x", std::nullopt, 0},
};

TEST(MemoryPatch, WritesOneWordOrReportsTheMessage) {
  for (const PatchCase& c : kPatchCases) {
    MachineState machine;
    machine.Cells.fill(7);
    const MachineState before = machine;
    const PatchReport report = ApplyMemoryPatch(machine, c.text);
    EXPECT_EQ(report.WrittenAddress, c.address);
    MachineState expected = before;
    if (c.address) {
      EXPECT_EQ(report.Status, u"");
      expected.Memory()[*c.address] = c.value;
    } else {
      EXPECT_EQ(report.Status, u"メモリー修正のデータが不正です");
    }
    EXPECT_EQ(machine.Cells, expected.Cells);
  }
}

}  // namespace
}  // namespace pelmora
