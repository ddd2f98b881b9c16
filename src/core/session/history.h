// The commands a user can take back: each entry holds the machine cells its
// command changed, with their earlier values, and the window's texts from
// before it, so that stepping back restores both exactly.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "core/machine/machine.h"
#include "core/machine/run_commands.h"
#include "core/text/narrow_text.h"

namespace pelmora {

// The texts that a command can change or that the next command reads: the
// accumulator, program counter and patch fields, and the status line.
struct CommandTexts {
  WideText Accumulator;
  WideText ProgramCounter;
  WideText Patch;
  WideText Status;
  bool operator==(const CommandTexts&) const = default;
};

// What stepping back restored: the texts to show again and the memory
// words whose rows must be redrawn.
struct Restored {
  CommandTexts Texts;
  AddressSet Memory;
};

class CommandHistory {
 public:
  static constexpr std::size_t kMaxEntries = 10000;
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  CommandHistory();

  // Before a command: keeps a copy of the machine and the texts. The copy
  // is taken here, outside any run loop, so that a run costs nothing more.
  void Begin(const MachineState& machine, CommandTexts texts);
  // After it: records an entry, unless the command changed nothing at all.
  // Drops the oldest entries beyond the count or the byte limit.
  void End(const MachineState& machine, const CommandTexts& texts);
  bool Pending() const { return pending_; }

  bool CanStepBack() const { return !entries_.empty(); }
  // Puts the machine back as it was before the last recorded command.
  std::optional<Restored> StepBack(MachineState& machine);
  void Clear();

  std::size_t Size() const { return entries_.size(); }
  // What the entries hold, their own bookkeeping included.
  std::size_t Bytes() const { return bytes_; }

 private:
  struct ChangedCell {
    std::uint16_t Index;  // 0 to 8193
    Cell Before;
  };
  struct Entry {
    std::vector<ChangedCell> Cells;
    CommandTexts Texts;
    std::size_t Bytes = 0;
  };

  static std::size_t BytesOf(const Entry& entry);
  void DropOldest();

  std::deque<Entry> entries_;
  std::size_t bytes_ = 0;
  MachineState before_;
  CommandTexts beforeTexts_;
  bool pending_ = false;
};

}  // namespace pelmora
