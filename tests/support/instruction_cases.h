// The operation table as a table of single instructions, shared by the
// machine's own test and the test that holds the run loop to it.
#pragma once

#include <optional>

#include "core/machine/machine.h"

namespace pelmora::testing_support {

// One instruction from a small fixture: `word` at address 0 (or the cell the
// program counter names), `operand` at address 5.
struct InstructionCase {
  const char* name;
  Cell word;
  Cell accumulator;
  Cell operand;
  // Cell the instruction runs from; the rows starting at 8191 show the program counter stepping
  // past the last address to 8192.
  Cell programCounter;
  // Code 0 reports Stalled and stop reports Stopped, and both leave the program counter where it
  // was.
  InstructionStatus status;
  bool accumulatorChanged;
  // Set to 5 only in the store rows, the one address they write.
  std::optional<Cell> storedAddress;
  Cell accumulatorAfter;
  Cell programCounterAfter;
  // Cell 5 afterwards; a store leaves the old accumulator there, as the 7 and 3 in the store rows
  // show.
  Cell operandAfter;
};

// The operation sits in bits 13 to 15 and the address in bits 0 to 12, so 0x2000 is code 1 and
// each further step of 0x2000 is the next code.
inline constexpr Cell kLoad5 = 0x2000 + 5;
inline constexpr Cell kStore5 = 0x4000 + 5;
inline constexpr Cell kAdd5 = 0x6000 + 5;
inline constexpr Cell kSubtract5 = 0x8000 + 5;

// Jump-minus tests the whole cell's sign, not bit 15: 32768 and 65528 fall through to 1, while -1
// and -8 jump to 5. Only bits 0 to 15 of the word decode, so -8 reads as 0xFFF8, code 7 with
// address 8184, and 0x12340000 added to a load changes nothing.
inline const InstructionCase kInstructionCases[] = {
    {"code0", 0x0005, 7, 9, 0, InstructionStatus::Stalled, false, {}, 7, 0, 9},
    {"load", kLoad5, 7, 9, 0, InstructionStatus::Advanced, true, {}, 9, 1, 9},
    {"store", kStore5, 7, 9, 0, InstructionStatus::Advanced, false, 5, 7, 1, 7},
    {"add", kAdd5, 7, 9, 0, InstructionStatus::Advanced, true, {}, 16, 1, 9},
    {"subtract", kSubtract5, 7, 9, 0, InstructionStatus::Advanced, true, {}, -2, 1, 9},
    {"stop", 0xA000, 7, 9, 0, InstructionStatus::Stopped, false, {}, 7, 0, 9},
    {"stopWithAddress", 0xA000 + 77, 7, 9, 0, InstructionStatus::Stopped, false, {}, 7, 0, 9},
    {"jump", 0xC000 + 4000, 7, 9, 0, InstructionStatus::Advanced, false, {}, 7, 4000, 9},
    {"jumpToItself", 0xC000, 7, 9, 0, InstructionStatus::Advanced, false, {}, 7, 0, 9},
    {"jumpMinusTaken", 0xE000 + 5, -1, 9, 0, InstructionStatus::Advanced, false, {}, -1, 5, 9},
    {"jumpMinusAtZero", 0xE000 + 5, 0, 9, 0, InstructionStatus::Advanced, false, {}, 0, 1, 9},
    {"jumpMinusIgnoresBit15",
     0xE000 + 5,
     32768,
     9,
     0,
     InstructionStatus::Advanced,
     false,
     {},
     32768,
     1,
     9},
    {"jumpMinusOn65528",
     0xE000 + 5,
     65528,
     9,
     0,
     InstructionStatus::Advanced,
     false,
     {},
     65528,
     1,
     9},
    {"jumpMinusOnMinus8", 0xE000 + 5, -8, 9, 0, InstructionStatus::Advanced, false, {}, -8, 5, 9},
    {"addWraps",
     kAdd5,
     2147483647,
     1,
     0,
     InstructionStatus::Advanced,
     true,
     {},
     -2147483647 - 1,
     1,
     1},
    {"subtractWraps",
     kSubtract5,
     -2147483647 - 1,
     1,
     0,
     InstructionStatus::Advanced,
     true,
     {},
     2147483647,
     1,
     1},
    {"dataMinus8IsJumpMinus", -8, -1, 9, 0, InstructionStatus::Advanced, false, {}, -1, 8184, 9},
    {"highBitsIgnored",
     0x12340000 + kLoad5,
     0,
     9,
     0,
     InstructionStatus::Advanced,
     true,
     {},
     9,
     1,
     9},
    {"advanceFrom8191", kLoad5, 0, 9, 8191, InstructionStatus::Advanced, true, {}, 9, 8192, 9},
    {"storeAt8191", kStore5, 3, 9, 8191, InstructionStatus::Advanced, false, 5, 3, 8192, 3},
};

}  // namespace pelmora::testing_support
