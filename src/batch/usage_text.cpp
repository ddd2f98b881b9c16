/*
 * Builds the texts printed for --help and --version. The help in either language is one fixed
 * head, then one generated entry per assignment key, then one fixed tail. The key entries come
 * from the core's kAssignmentKeys table, so the help lists whatever keys that table holds.
 * UsageText builds each language's help once, on its first call, and hands out references to it
 * from then on. ChooseHelpLanguage picks the language from the locale variables. VersionText joins
 * the build's version macro into a single literal at compile time.
 */
#include "batch/usage_text.h"

#include <string>

#include "core/grading/assignment_keys.h"

// PELMORA_VERSION is the project's version, defined by the build.

namespace pelmora::batch {
namespace {

// The raw string ends with the "Assignment file keys" heading and its newline, so the key entries
// that KeyLines produces follow straight on as the list under that heading.
constexpr std::string_view kEnglishHead = R"(Usage: pelmora-run [OPTION]... FILE...
       pelmora-run --assignment ASSIGNMENT.toml [--json | --csv] FILE...
Assemble and run Pelmora program files as the window does, and report; or
grade every FILE against the cases of an assignment file.

For each FILE: read it as the open command does, assemble it as the assemble
button does, apply the memory patches and settings, then press start once (or
step N times) from the program counter field "0000000000000000". A FILE that
is a folder stands for the program files in it and in its subfolders (names
ending in .pel or .txt), in path order; its other files are named on standard
error as skipped.

An address is the 0-based index of its line in the program, the number that
the source pane's gutter shows beside the line: the first line's word is at
address 0. Reports name a line by that number, as 行 0007.

Options:
  --pc TEXT               program counter field text before the first start
                          or step: binary digits, each digit taken at its
                          position's weight (2 to 9 count with their own value),
                          empty is 0
  --patch TEXT            memory patch field text, read as a memory view row:
                          address in characters 1-4, a separator, then 16
                          binary digit positions, unsigned, a digit 2 to 9
                          counting with its own value (0010:0000000000000101
                          stores 5); repeatable, applied in order after assembly
  --set WORD=VALUE        store VALUE in the word: WORD is a label of the
                          program or an address in digits; VALUE a signed
                          decimal (or hexadecimal as on a data line), stored as
                          the whole 32-bit cell (--set Sum=-3); repeatable, in
                          order with --patch
  --steps N               press step N times instead of start once; stops
                          early at a stop, a code-0 word or an invalid program
                          counter
  --max-instructions N    instruction limit of start (default 100000000);
                          not used with --steps
  --json                  one JSON object per file and line: file, status,
                          outcome, reason, error, labels, instructions,
                          accumulator, programCounter, memory (8192 values)
  --assignment FILE.toml  grade each FILE against the assignment's cases:
                          one line per file with its points (得点), the cases
                          passed (合格ケース) and the reason of each failed
                          case (不合格), then the class's summary
  --csv                   with --assignment: one CSV row per file (UTF-8
                          with a byte order mark, for spreadsheets)
  --feedback DIR          with --assignment: a Japanese feedback text per
                          file in DIR (made if missing), named after the
                          file with .txt, with its folder when files share a
                          name: points, cases passed, each case's words,
                          values and reasons, and hints
  --xlsx FILE.xlsx        with --assignment: the class as a spreadsheet
                          (results, a summary per case, --similar groups)
                          that prints on A4; better than --csv for
                          spreadsheets
  --similar               with --assignment: groups of files whose sources
                          are equal once labels are renamed and blanks
                          normalised, then of files whose memory images are
                          identical
  --model FILE            with --similar: a model solution (repeatable);
                          files whose memory image is a model's are listed
                          as such, not as similar
  --trace CASE            with --assignment and one FILE: the words the case
                          sets, its start, then one line per instruction of
                          that case instead of the report
  --trace-limit N         instructions that --trace shows (default 1000);
                          the run goes on untraced after them
  -h, --help              show this text and exit
      --version           show the version and exit
  --                      end of options; every later argument is a FILE

A --pc, --patch or --set text that no program could use is refused (64)
before any file runs. --pc, --patch, --set, --steps and --max-instructions do
not combine with --assignment. --xlsx naming the assignment, a FILE, a model
solution or an existing file that is no workbook is refused (64) before
anything is graded.

Outcomes: stopped, assembly-error, no-instruction, limit, invalid-pc,
invalid-set (the file lacks a label that --set names), stepped (--steps
completed), unreadable.

Exit status (the most serious over all files, in this order):
  74  standard output, a feedback file or the spreadsheet could not be
      written
  66  a FILE (or the assignment, or a model) could not be read; it still
      gets its record
   1  a FILE did not assemble; with --assignment: a case failed
   2  a run ended other than at a stop (no-instruction, limit, invalid-pc,
      invalid-set)
   0  every FILE stopped at a stop or completed its steps; with
      --assignment: every case of every FILE passed
  64  bad usage or a bad assignment file (nothing is processed)
  70  an internal error

Assignment file keys (TOML, UTF-8):
)";

// Starts with the same two-space indent as the key entries, so its first lines read as the last
// part of the key list before the grading examples.
constexpr std::string_view kEnglishTail =
    R"(  A word is a label or an address in digits; a value an integer from
  -2147483648 to 2147483647, or a string as a data line's operand ("$FFFF").

Grading example:
  pelmora-run --assignment sum.toml students/*.pel
  pelmora-run --assignment sum.toml --csv students/ > results.csv
  pelmora-run --assignment sum.toml --xlsx class.xlsx --feedback feedback students/
  pelmora-run --assignment sum.toml --similar --model model.pel students/
  pelmora-run --assignment sum.toml --trace "2 + 3" students/taro.pel
)";

// Follows the English head option for option. Its description column is aligned by hand inside the
// literal; kDescriptionColumn lays out only the generated key entries.
constexpr std::string_view kJapaneseHead = R"(使い方: pelmora-run [オプション]... ファイル...
        pelmora-run --assignment 課題.toml [--json | --csv] ファイル...
Pelmora のプログラムファイルをウィンドウと同じようにアセンブルして実行し、結果を
報告します。課題ファイルを指定すると、各ファイルをそのケースで採点します。

各ファイルについて: 開くコマンドと同じように読み、アセンブルボタンと同じように
アセンブルし、メモリーの修正と設定をしてから、プログラムカウンタ欄
"0000000000000000" からスタートを 1 回押します（--steps N ならステップを N 回）。
フォルダーを指定すると、その中とサブフォルダーのプログラムファイル（名前が .pel か
.txt で終わるもの）をパスの順に処理します。ほかのファイルは飛ばしたことを標準
エラー出力に書きます。

番地は、プログラムの行を 0 から数えた番号で、ソースプログラムのガターが行の横に
示す番号です。最初の行の語が 0 番地です。報告は行をこの番号で「行 0007」のように
示します。

オプション:
  --pc テキスト           最初のスタートかステップの前のプログラムカウンタ欄の
                          テキスト。2 進数字で、どの数字も桁の重みで数えます
                          （2〜9 はその値で数えます）。空は 0
  --patch テキスト        メモリー修正欄のテキスト。メモリー表示の行と同じく
                          1〜4 文字目が番地、区切り、続く 16 桁が 2 進数字の
                          値（符号なし。2〜9 はその値で数えます）。
                          0010:0000000000000101 は 5 を入れます。何回でも
                          指定でき、アセンブルの後に順に行います
  --set 語=値             語に値を入れます。語はプログラムのラベルか数字の番地、
                          値は符号付き 10 進数（データ行と同じ 16 進数も可）で、
                          32 ビットのセル全体に入ります（--set Sum=-3）。
                          何回でも指定でき、--patch と指定の順に行います
  --steps N               スタートを 1 回押す代わりにステップを N 回押します。
                          停止、コード 0 の語、不正なプログラムカウンタで
                          早く終わります
  --max-instructions N    スタートの命令数の上限（既定 100000000）。
                          --steps では使いません
  --json                  ファイルごとに 1 行の JSON: file, status, outcome,
                          reason, error, labels, instructions, accumulator,
                          programCounter, memory（8192 個の値）
  --assignment 課題.toml  各ファイルを課題のケースで採点します。ファイルごとに
                          1 行（得点、合格ケースの数、不合格のケースごとの
                          理由）、最後にクラスの集計
  --csv                   --assignment と一緒に: ファイルごとに CSV を 1 行
                          （表計算ソフト向けに BOM 付き UTF-8）
  --feedback フォルダー   --assignment と一緒に: ファイルごとに日本語の
                          フィードバックをフォルダー（なければ作ります）に
                          書きます。名前はファイル名に .txt（同じ名前の
                          ファイルがあるときはフォルダー名も付けます）。得点、
                          合格ケースの数、ケースごとの設定した語・値・理由、
                          ヒント
  --xlsx ファイル.xlsx    --assignment と一緒に: クラスの表計算ファイル（結果、
                          ケース別の集計、--similar のグループ）。A4 に印刷
                          できます。表計算ソフトには --csv よりこちらを勧めます
  --similar               --assignment と一緒に: ラベル名と空白のほかはソースが
                          同じファイルのグループ、次にメモリーの内容が同じ
                          ファイルのグループ
  --model ファイル        --similar と一緒に: 模範解答（何回でも指定できます）。
                          メモリーの内容が模範解答と同じファイルは、似ている
                          ファイルではなく、模範解答と同じとして示します
  --trace ケース          --assignment と 1 つのファイルと一緒に: 報告の代わりに
                          そのケースが設定する語と開始、続いて命令を 1 行ずつ
                          表示します
  --trace-limit N         --trace が表示する命令数（既定 1000）。その後も実行は
                          続き、最後の行に終わり方を表示します
  -h, --help              この説明を表示して終わります
      --version           バージョンを表示して終わります
  --                      オプションの終わり。後の引数はすべてファイルです

どのプログラムにも使えない --pc、--patch、--set のテキストは、ファイルを実行する
前に拒否します（64）。--pc、--patch、--set、--steps、--max-instructions は
--assignment と一緒に使えません。課題ファイル、採点するファイル、模範解答、
ブックでない既存のファイルを指す --xlsx は、採点する前に拒否します（64）。

outcome: stopped, assembly-error, no-instruction, limit, invalid-pc,
invalid-set（--set のラベルがファイルにない）, stepped（--steps を終えた）,
unreadable

終了ステータス（全ファイルで最も重いもの、重い順）:
  74  標準出力、フィードバック、表計算ファイルに書き込めなかった
  66  ファイル（または課題ファイル、模範解答）を読めなかった。そのファイルの
      記録も出ます
   1  アセンブルできないファイルがあった。--assignment では不合格のケースがあった
   2  停止以外で終わった実行があった（no-instruction, limit, invalid-pc,
      invalid-set）
   0  全ファイルが停止したかステップを終えた。--assignment では全ケースが合格
  64  使い方の誤りか不正な課題ファイル（何も処理しません）
  70  内部エラー

課題ファイルのキー（TOML、UTF-8）:
)";

// Adds that keys are written in English, because KeyLines prints each key's Name unchanged
// whichever language the descriptions are in.
constexpr std::string_view kJapaneseTail =
    R"(  語はラベルか数字の番地、値は -2147483648〜2147483647 の整数か、データ行と
  同じ書き方の文字列（"$FFFF"）です。キーは英語で書きます。

採点の例:
  pelmora-run --assignment sum.toml students/*.pel
  pelmora-run --assignment sum.toml --csv students/ > results.csv
  pelmora-run --assignment sum.toml --xlsx class.xlsx --feedback feedback students/
  pelmora-run --assignment sum.toml --similar --model model.pel students/
  pelmora-run --assignment sum.toml --trace "2 + 3" students/taro.pel
)";

// The description column of the help; a key's name longer than the space
// before it puts its description on a line of its own.
constexpr std::size_t kDescriptionColumn = 26;

// "  title                   a string: ..." with continuation lines under
// the description; a case's keys one step further in.
std::string KeyLines(HelpLanguage language) {
  // Builds one entry per key of kAssignmentKeys, in the table's order. Each entry is the indented
  // name, padding or a line break up to column 26, then the description with every continuation
  // line indented to that column.
  std::string text;
  for (const AssignmentKey& key : kAssignmentKeys) {
    // The Case key is shown as the TOML array-of-tables header "[[case]]" instead of its Name,
    // because that is how a case is written in the file.
    std::string name = key.Id == AssignmentKeyId::Case ? "[[case]]" : std::string(key.Name);
    // Keys of a case get four spaces and the other keys two, so the help shows a case's keys
    // nested under "[[case]]".
    std::string line = (key.Level == KeyLevel::Case ? "    " : "  ") + name;
    // A name fits on its own line only if at least two blanks remain before column 26. For
    // example, "  title" is 7 characters, so 19 spaces follow it. A 24-character name gets exactly
    // 2 spaces. A 25-character name gets a line break, then 26 spaces, so its description starts
    // on the next line.
    line += line.size() + 2 <= kDescriptionColumn
                ? std::string(kDescriptionColumn - line.size(), ' ')
                : "\n" + std::string(kDescriptionColumn, ' ');
    std::string_view description = language == HelpLanguage::Japanese ? key.Japanese : key.English;
    // Each '\n' inside a description ends one help line, and the next part is indented to column
    // 26. For example, the description "a\nb" comes out as "a", a newline, 26 spaces, then "b".
    for (std::size_t end; (end = description.find('\n')) != std::string_view::npos;) {
      line += std::string(description.substr(0, end)) + '\n' + std::string(kDescriptionColumn, ' ');
      description.remove_prefix(end + 1);
    }
    // The piece after the last '\n' (or the whole description when it has none) ends the entry
    // with a single newline.
    text += line + std::string(description) + '\n';
  }
  return text;
}

// The head, the key entries and the tail are joined in one language only; nothing from the other
// language is mixed in.
std::string ComposeUsage(HelpLanguage language) {
  const bool japanese = language == HelpLanguage::Japanese;
  return std::string(japanese ? kJapaneseHead : kEnglishHead) + KeyLines(language) +
         std::string(japanese ? kJapaneseTail : kEnglishTail);
}

}  // namespace

// The variables are checked in the fixed order LC_ALL, LC_MESSAGES, LANG. The first one that is
// set decides, even if it does not begin with "ja". For example, LC_ALL="C" with
// LANG="ja_JP.UTF-8" gives English, because the loop returns at LC_ALL.
HelpLanguage ChooseHelpLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    // A null pointer and an empty string both count as unset, so checking moves on to the next
    // variable.
    if (value == nullptr || *value == '\0') continue;
    // The test is a plain, case-sensitive prefix check on the text. No locale is loaded, so
    // "ja_JP.UTF-8" selects Japanese even when that locale is not installed.
    return std::string_view(value).starts_with("ja") ? HelpLanguage::Japanese
                                                     : HelpLanguage::English;
  }
  // Reached only when all three variables are null or empty.
  return HelpLanguage::English;
}

// Both languages are built on the first call, whichever one is asked for. Function-local statics
// are initialised once even under concurrent first calls, and the returned reference stays valid
// until the program exits.
const std::string& UsageText(HelpLanguage language) {
  static const std::string english = ComposeUsage(HelpLanguage::English);
  static const std::string japanese = ComposeUsage(HelpLanguage::Japanese);
  return language == HelpLanguage::Japanese ? japanese : english;
}

// PELMORA_VERSION must expand to a string literal for this concatenation to compile. The result
// lives in static storage, so the returned string_view never dangles.
std::string_view VersionText() { return "pelmora-run " PELMORA_VERSION "\n"; }

}  // namespace pelmora::batch
