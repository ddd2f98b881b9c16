// The fixed texts of the commands: status line messages and notes, and the
// question asked before unsaved source text would be discarded.
#pragma once

#include <string>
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

// After opening a file: it was read as UTF-8 without a mark, and saving it
// writes the mark.
inline constexpr std::u16string_view kOpenedAsUtf8Note =
    u"UTF-8 として開きました。保存は BOM 付き UTF-8 で行います";
// After opening a file whose paragraph separators became U+FFFD.
inline constexpr std::u16string_view kReplacedSeparatorsNote =
    u"段落区切り文字を U+FFFD に置き換えました";
// After a save that wrote UTF-8 with its mark because code page 932 would
// not keep the text.
inline constexpr std::u16string_view kSavedAsUtf8Note =
    u"コードページ 932 では保てない文字があるため、BOM 付き UTF-8 で保存しました";
// Joins two notes shown together.
inline constexpr std::u16string_view kNoteSeparator = u"。";

// Asked before the source pane's unsaved text would be discarded.
inline constexpr std::u16string_view kSaveQuestion =
    u"ソースプログラムは変更されています。保存しますか?";
inline constexpr std::u16string_view kSaveAnswer = u"保存";
inline constexpr std::u16string_view kDiscardAnswer = u"保存しない";
inline constexpr std::u16string_view kCancelAnswer = u"キャンセル";

// Asked after the save dialog when the chosen file exists and is not the
// file last opened or saved; preceded by the file's name as the file
// messages show it ("ファイル「name」").
inline constexpr std::u16string_view kOverwriteQuestion = u"は既に存在します。置き換えますか?";
inline constexpr std::u16string_view kReplaceAnswer = u"置き換える";

// Asked after the save dialog when the chosen name is a link; preceded by
// "ファイル「name」は「target」", answered kReplaceAnswer or kCancelAnswer.
inline constexpr std::u16string_view kLinkQuestion = u"へのリンクです。リンク先を置き換えますか?";

// After a save over a file whose owner or access rights the user may not
// give to the new file.
inline constexpr std::u16string_view kOwnerNotKeptNote = u"元のファイルの所有者を保てませんでした";
inline constexpr std::u16string_view kModeNotKeptNote =
    u"元のファイルのアクセス権を保てませんでした";

// The answer that opens a file that may not be a program
// (UnlikelyProgramQuestion); the other is kCancelAnswer.
inline constexpr std::u16string_view kOpenAnswer = u"開く";

// Asked at the start when a recovery file was left by a window that ended
// without saving.
inline constexpr std::u16string_view kRestoreQuestion =
    u"保存されていないソースプログラムがあります。復元しますか?";
inline constexpr std::u16string_view kRestoreAnswer = u"復元";
inline constexpr std::u16string_view kDropRecoveryAnswer = u"破棄";

// "ファイル「name」を開けません: reason" and "ファイル「name」を保存できません:
// reason", for a file a front end could not read or write; the reason is the
// system's or the browser's.
std::string OpenFailureMessage(const std::string& fileName, const std::string& reason);
std::string SaveFailureMessage(const std::string& fileName, const std::string& reason);

}  // namespace pelmora
