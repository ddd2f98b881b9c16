// The keys of an assignment file, once: the reader dispatches on them, the
// help of pelmora-run lists them, and a test holds the manuals to them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

enum class KeyLevel { Top, Case };

enum class AssignmentKeyId {
  Title,
  Description,
  MaxInstructions,
  Words,
  Model,
  Case,
  Name,
  Set,
  Expect,
  Start,
  Outcome,
  Accumulator,
  ProgramCounter,
  InstructionsAtMost,
  Points,
};

struct AssignmentKey {
  AssignmentKeyId Id;
  KeyLevel Level;
  std::string_view Name;  // as the file writes it
  // The help's description, English and Japanese; a line break starts a
  // continuation line.
  std::string_view English;
  std::string_view Japanese;
  // Japanese words that a teacher may write for the key, separated by "|".
  std::string_view JapaneseWords;
};

// In the order the help lists them: the top level, then a case's keys.
inline constexpr std::array kAssignmentKeys = {
    AssignmentKey{AssignmentKeyId::Title, KeyLevel::Top, "title",
                  "a string: shown in the reports, the spreadsheet's\npage header and the feedback",
                  "文字列: 報告、表計算ファイルのページの上、\nフィードバックに出る題名",
                  "題名|タイトル|課題名|表題"},
    AssignmentKey{AssignmentKeyId::Description, KeyLevel::Top, "description",
                  "a string: the exercise's text for the student;\nnot used in grading",
                  "文字列: 生徒に見せる課題の説明。採点には\n使いません",
                  "説明|問題|問題文|課題文"},
    AssignmentKey{AssignmentKeyId::MaxInstructions, KeyLevel::Top, "max-instructions",
                  "0 or more: the instruction limit of each case\n(default 100000000)",
                  "0 以上: 各ケースの命令数の上限\n（既定 100000000）",
                  "命令数の上限|最大命令数|命令数|上限"},
    AssignmentKey{AssignmentKeyId::Words, KeyLevel::Top, "words",
                  "32 (default): compare whole cells; 16: compare\nthe low 16 bits, as the "
                  "window shows them",
                  "32（既定）: セル全体で比べます。16: ウィンドウの\n表示と同じく下位 16 "
                  "ビットで比べます",
                  "ビット|ビット数|語の幅|語長"},
    AssignmentKey{AssignmentKeyId::Model, KeyLevel::Top, "model",
                  "a path, or a list of paths, relative to the\nassignment file: model "
                  "solutions for --similar",
                  "パス、またはパスのリスト（課題ファイルからの\n相対パス）: --similar "
                  "の模範解答",
                  "模範解答|解答|模範"},
    AssignmentKey{AssignmentKeyId::Case, KeyLevel::Top, "case", "[[case]]: one case; at least one",
                  "[[case]]: ケース 1 つ。1 つ以上必要です", "ケース|問題例|テスト"},
    AssignmentKey{AssignmentKeyId::Name, KeyLevel::Case, "name",
                  "a string, shown in the reports (default ケース 1,\n...); not empty, and no "
                  "two alike",
                  "文字列: 報告に出る名前（既定 ケース 1、ケース 2、\n…）。空は不可、同じ名前も"
                  "不可",
                  "名前|名称|ケース名"},
    AssignmentKey{AssignmentKeyId::Set, KeyLevel::Case, "set",
                  "words set after assembly: { A = 2, B = 3 }",
                  "アセンブル後に入れる語: { A = 2, B = 3 }", "設定|入力|初期値"},
    AssignmentKey{AssignmentKeyId::Expect, KeyLevel::Case, "expect",
                  "words compared at the end: { Sum = 5 }", "最後に比べる語: { Sum = 5 }",
                  "期待|期待値|出力|答え"},
    AssignmentKey{AssignmentKeyId::Start, KeyLevel::Case, "start",
                  "a label, or an address from 0 to 8191, where the\nrun starts (default 0)",
                  "実行を始めるラベルか 0〜8191 の番地\n（既定 0）",
                  "開始|開始番地|開始位置|スタート"},
    AssignmentKey{AssignmentKeyId::Outcome, KeyLevel::Case, "outcome",
                  "stopped (default), no-instruction, limit or\ninvalid-pc",
                  "終わり方: stopped（既定）, no-instruction, limit,\ninvalid-pc",
                  "終了|終わり方|終わり|停止"},
    AssignmentKey{AssignmentKeyId::Accumulator, KeyLevel::Case, "accumulator",
                  "a value: the accumulator at the end", "値: 最後のアキュムレータ",
                  "アキュムレータ|アキュムレーター"},
    AssignmentKey{AssignmentKeyId::ProgramCounter, KeyLevel::Case, "program-counter",
                  "a value: the program counter cell at the end",
                  "値: 最後のプログラムカウンタのセル", "プログラムカウンタ|プログラムカウンター"},
    AssignmentKey{AssignmentKeyId::InstructionsAtMost, KeyLevel::Case, "instructions-at-most",
                  "0 or more: the most instructions the run may\ntake, a final stop included",
                  "0 以上: 実行してよい命令数の上限。最後の\n停止も数えます",
                  "命令数|最大命令数|命令数の上限|上限"},
    AssignmentKey{AssignmentKeyId::Points, KeyLevel::Case, "points",
                  "1 to 1000000: what passing the case is worth\n(default 1)",
                  "1〜1000000: ケースに合格したときの得点\n（既定 1）", "得点|配点|点数|点"},
};

// The key of that name at that level, or null.
const AssignmentKey* FindAssignmentKey(KeyLevel level, std::string_view name);

// The key that a Japanese word names, at that level first, then at the
// other; or null.
const AssignmentKey* KeyForJapaneseWord(KeyLevel level, std::string_view word);

// "キーは英語で書きます。期待 は expect と書きます" for a Japanese word that
// names a key; empty for any other.
std::string KeyMeantText(KeyLevel level, std::string_view word);

}  // namespace pelmora
