/*
 * Records commands that can be stepped back as differences. Begin copies the whole machine and the
 * shown texts. End compares every cell with that copy and keeps only the changed cells with their
 * old values, plus the earlier texts. StepBack writes those values back and pops the newest entry.
 * Every entry's size is added to bytes_, so the oldest entries can be dropped when the count or
 * byte limit is passed.
 */
#include "core/session/history.h"

#include <utility>

namespace pelmora {
namespace {

std::size_t TextBytes(const WideText& text) {
  // Counts heap storage only when the capacity exceeds an empty string's, since an inline buffer
  // is already inside sizeof(Entry); the +1 is the terminator. For example, capacity 20 counts 21
  // * 2 = 42 bytes.
  return text.capacity() > WideText().capacity() ? (text.capacity() + 1) * sizeof(char16_t) : 0;
}

}  // namespace

CommandHistory::CommandHistory() = default;

std::size_t CommandHistory::BytesOf(const Entry& entry) {
  const CommandTexts& t = entry.Texts;
  return sizeof(Entry) + entry.Cells.capacity() * sizeof(ChangedCell) + TextBytes(t.Accumulator) +
         TextBytes(t.ProgramCounter) + TextBytes(t.Patch) + TextBytes(t.Status);
}

void CommandHistory::Begin(const MachineState& machine, CommandTexts texts) {
  before_ = machine;
  beforeTexts_ = std::move(texts);
  pending_ = true;
}

void CommandHistory::End(const MachineState& machine, const CommandTexts& texts) {
  // End without a Begin, or after StepBack or Clear reset the flag, records nothing.
  if (!pending_) return;
  pending_ = false;
  Entry entry;
  for (std::size_t k = 0; k < kCellCount; ++k) {
    if (machine.Cells[k] != before_.Cells[k]) {
      entry.Cells.push_back({static_cast<std::uint16_t>(k), before_.Cells[k]});
    }
  }
  if (entry.Cells.empty() && texts == beforeTexts_) return;
  entry.Cells.shrink_to_fit();
  entry.Texts = std::move(beforeTexts_);
  entry.Bytes = BytesOf(entry);
  bytes_ += entry.Bytes;
  entries_.push_back(std::move(entry));
  // The second condition keeps the newest entry even when it alone passes kMaxBytes.
  while (entries_.size() > kMaxEntries || (bytes_ > kMaxBytes && entries_.size() > 1)) {
    DropOldest();
  }
}

void CommandHistory::DropOldest() {
  bytes_ -= entries_.front().Bytes;
  entries_.pop_front();
}

std::optional<Restored> CommandHistory::StepBack(MachineState& machine) {
  pending_ = false;
  if (entries_.empty()) return std::nullopt;
  Entry& entry = entries_.back();
  Restored restored;
  for (const ChangedCell& cell : entry.Cells) {
    machine.Cells[cell.Index] = cell.Before;
    // Only cells below kMemorySize are reported as memory rows to redraw.
    if (cell.Index < kMemorySize) restored.Memory.Add(cell.Index);
  }
  restored.Texts = std::move(entry.Texts);
  bytes_ -= entry.Bytes;
  entries_.pop_back();
  return restored;
}

void CommandHistory::Clear() {
  entries_.clear();
  bytes_ = 0;
  pending_ = false;
}

}  // namespace pelmora
