// The fixed status line texts of the commands.
#pragma once

#include <string_view>

namespace pelmora {

inline constexpr std::u16string_view kInvalidProgramCounterMessage =
    u"プログラムカウンターのデータが不正です";
inline constexpr std::u16string_view kInvalidMemoryPatchMessage = u"メモリー修正のデータが不正です";
inline constexpr std::u16string_view kProgramTooLongMessage = u"プログラムは8192行までです";
// Followed by the address of the code-0 word, in decimal.
inline constexpr std::u16string_view kNoInstructionMessage = u"命令がありません : ";
// Preceded by the instruction limit, in decimal.
inline constexpr std::u16string_view kInstructionLimitMessage =
    u"命令を実行しても停止しませんでした";
// Followed by the address the run stopped before, in decimal.
inline constexpr std::u16string_view kReachedBreakMessage = u"カーソル行で停止しました : ";

}  // namespace pelmora
