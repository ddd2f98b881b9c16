/*
 * Turns a file's outcome into the name that reports use and into the Japanese text shown to
 * people, and turns a machine run's outcome into a file outcome; each function is a single switch
 * with a fallback return for values outside the enumeration.
 */
#include "core/grading/file_outcome.h"

namespace pelmora {

std::string_view OutcomeName(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::Stopped:
      return "stopped";
    case FileOutcome::AssemblyError:
      return "assembly-error";
    case FileOutcome::NoInstruction:
      return "no-instruction";
    case FileOutcome::Limit:
      return "limit";
    case FileOutcome::InvalidProgramCounter:
      return "invalid-pc";
    case FileOutcome::InvalidPatch:
      return "invalid-patch";
    case FileOutcome::InvalidSet:
      return "invalid-set";
    case FileOutcome::Stepped:
      return "stepped";
    case FileOutcome::Unreadable:
      return "unreadable";
  }
  // Reached only by a value that matches no enumerator, as a cast could give.
  return "unknown";
}

std::string_view OutcomeText(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::Stopped:
      return "停止しました";
    case FileOutcome::AssemblyError:
      return "アセンブルできませんでした";
    case FileOutcome::NoInstruction:
      return "命令がありません";
    case FileOutcome::Limit:
      return "命令数の上限に達しました";
    case FileOutcome::InvalidProgramCounter:
      return "プログラムカウンタが範囲外です";
    case FileOutcome::InvalidPatch:
      return "メモリー修正のデータが不正です";
    case FileOutcome::InvalidSet:
      return "設定する語のラベルがありません";
    case FileOutcome::Stepped:
      return "指定の命令数を実行しました";
    case FileOutcome::Unreadable:
      return "ファイルを読めません";
  }
  return "不明";
}

FileOutcome FromRunOutcome(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Stopped:
      return FileOutcome::Stopped;
    // A stalled run is graded as NoInstruction, the outcome with no instruction to run.
    case RunOutcome::Stalled:
      return FileOutcome::NoInstruction;
    case RunOutcome::Limit:
      return FileOutcome::Limit;
    case RunOutcome::InvalidProgramCounter:
      return FileOutcome::InvalidProgramCounter;
    case RunOutcome::Stepped:
      return FileOutcome::Stepped;
    // A run stopped at a break has no file outcome of its own; it leaves the switch and, like any
    // unmatched value, becomes InvalidProgramCounter.
    case RunOutcome::ReachedBreak:
      break;
  }
  return FileOutcome::InvalidProgramCounter;
}

}  // namespace pelmora
