// The texts of the 課題 window beside its controls' own: the cases table's
// column headings, and the words its rows, its summary and its caption are
// made of.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace pelmora {

// The cases table's columns, in the order the views show them; the points'
// column only for an assignment that gives points.
enum class CaseColumn : std::size_t { Case, Sets, Expects, Points, Result, Reason };
inline constexpr std::array<std::u16string_view, 6> kCaseTableHeadings{
    u"ケース", u"設定", u"期待値", u"点", u"結果", u"理由"};

// The first columns of the cases table as it was: the case's name, its
// result and the reason for it.
inline constexpr std::array<std::u16string_view, 3> kCaseColumnHeadings{
    kCaseTableHeadings[static_cast<std::size_t>(CaseColumn::Case)],
    kCaseTableHeadings[static_cast<std::size_t>(CaseColumn::Result)],
    kCaseTableHeadings[static_cast<std::size_t>(CaseColumn::Reason)]};

// The window's caption: "課題 - " and the title, or the title alone when
// it begins with 課題.
inline constexpr std::u16string_view kAssignmentCaptionWord = u"課題";
inline constexpr std::u16string_view kAssignmentCaptionJoin = u" - ";

// A row's words: "Sum = 5", "番地 10 = 3", "アキュムレータ = -3",
// "プログラムカウンタ = 4", "命令数は 100 まで", "開始: Main",
// "終了: 命令数の上限に達しました", separated by "、"; its points, "2 点".
inline constexpr std::u16string_view kAddressWord = u"番地 ";
inline constexpr std::u16string_view kAccumulatorWord = u"アキュムレータ";
inline constexpr std::u16string_view kProgramCounterWord = u"プログラムカウンタ";
inline constexpr std::u16string_view kInstructionsAtMostBefore = u"命令数は ";
inline constexpr std::u16string_view kInstructionsAtMostAfter = u" まで";
inline constexpr std::u16string_view kStartWord = u"開始: ";
inline constexpr std::u16string_view kOutcomeWord = u"終了: ";
inline constexpr std::u16string_view kRowSeparator = u"、";
inline constexpr std::u16string_view kPointsUnit = u" 点";

// A row's tooltip gives the case as the teacher's file writes it, one
// line each: "設定: A = "$FFF8"", "期待値: Sum = -3".
inline constexpr std::u16string_view kSetsLine = u"設定: ";
inline constexpr std::u16string_view kExpectsLine = u"期待値: ";

// The summary after 確認: "3/4 ケース合格", and for an assignment that gives
// points "3/4 ケース合格、7/10 点".
inline constexpr std::u16string_view kCasesPassed = u" ケース合格";

// The tooltip of the problem line after 確認, when it names a line.
inline constexpr std::u16string_view kProblemLineTip =
    u"クリックすると、ソースプログラムのこの行を選びます";

// The assignment file dialog's filter.
inline constexpr std::u16string_view kAssignmentFileFilter = u"課題ファイル (*.toml)";

}  // namespace pelmora
