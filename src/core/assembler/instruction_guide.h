// The instruction list's texts, for any front end: what each operation
// does, the forms of a data line, how labels work and a short example.
#pragma once

#include <array>
#include <string_view>

#include "core/machine/machine.h"

namespace pelmora {

struct OperationHelp {
  Operation Code;
  std::u16string_view Effect;
};

// In the order of the mnemonic table.
inline constexpr std::array<OperationHelp, 7> kOperationHelp{{
    {Operation::Load, u"番地の語をアキュムレータに読み込む"},
    {Operation::Store, u"アキュムレータの値を番地の語に書き込む"},
    {Operation::Add, u"アキュムレータに番地の語を足す"},
    {Operation::Subtract, u"アキュムレータから番地の語を引く"},
    {Operation::Stop, u"実行を止める（オペランドは見ない）"},
    {Operation::Jump, u"番地の命令へ飛ぶ"},
    {Operation::JumpMinus, u"アキュムレータが負なら番地の命令へ飛ぶ。負でなければ次の命令へ進む"},
}};

inline constexpr std::u16string_view kInstructionWordHelp =
    u"命令語は16ビットで、上位3ビットが命令コード、下位13ビットが番地です。"
    u"基本値に番地を足したものが命令語になり、表の「番地」はこの下位13ビットの番地です。命令コード0"
    u"の語は命令ではなく、実行はそこで止まり"
    u"ます。";

// Each form with its examples.
struct DataFormHelp {
  std::u16string_view Form;
  std::u16string_view Examples;
};

inline constexpr std::array<DataFormHelp, 3> kDataFormHelp{{
    {u"10進数", u"5　010（先頭の0があっても10進数）"},
    {u"符号付き", u"-8　+3（-2147483648 から 2147483647 まで）"},
    {u"16進数", u"$FF　xFF　XFF　0xFF　0XFF　-$10（先頭の0を除いて8桁まで）"},
}};

inline constexpr std::u16string_view kDataLineHelp =
    u"命令のない行はデータ行で、オペランドの数がそのまま語になります。"
    u"数の中に空白、小数点、全角文字は書けません。空の行はエラーです。";

inline constexpr std::u16string_view kLabelHelp =
    u"命令の前に書いた語がラベルです（データ行では最初の空白の前の語）。ラベルはその行の番地、"
    u"つまり0から数えた行番号を表します。ラベルのない行は空白で始めます。"
    u"命令のオペランドにはラベルだけが書け、数は書けません。命令は小文字で書き、"
    u"ラベルの大文字と小文字は区別されます。同じラベルが二度あれば後の行が使われます。";

// Where a note may stand, as the guide teaches it.
inline constexpr std::u16string_view kNoteHelp =
    u"コメントの書き方はありませんが、説明（メモ）は二つの場所に書けます。命令の前のラベルの"
    u"位置（「命令語 + 1 load Get」。ただし飛び先としてラベルを付けた行には書けません）と、"
    u"オペランドを見ない stop の後ろ（「stop Sum に入れて止まる」）です。説明の中に命令の名前"
    u"（load、store、add、subtract、stop、jump）を小文字で書くと、その行は別の命令として"
    u"読まれます。";

// Full-width letters, digits and spaces look like half-width ones and are
// other characters to the assembler; so is a tab where a space is meant.
inline constexpr std::u16string_view kWidthHelp =
    u"命令とラベルの英字・数字は半角で書きます。全角の英字・数字（Ｓｕｍ、０）や全角の空白は"
    u"似て見えても別の文字なので、ラベルが見つからないか、オペランドが不正になります。"
    u"ソースプログラムの欄では全角の文字と空白が枠で囲まれ、タブには → が付くので見分けられます。"
    u"データ行のラベルと数の間はタブでなく半角の空白にします。";

// Three lines and what they do.
inline constexpr std::array<std::u16string_view, 3> kExampleLines{
    u"    load X",
    u"    stop",
    u"X   5",
};
inline constexpr std::u16string_view kExampleHelp =
    u"0番地の load X は2番地（ラベル X の行）の 5 をアキュムレータに読み込み、1番地の stop "
    u"で止まります。";

// The list's last section: how the window's own fields are used.
inline constexpr std::u16string_view kWindowHelpHeading = u"この画面の使い方";
inline constexpr std::array<std::u16string_view, 3> kWindowHelp{
    u"プログラムカウンタの欄には次に実行する番地を2進数で書きます。例えば 101 は 5 番地です。"
    u"ステップとスタートは、実行の前にこの欄を読みます。",
    u"メモリーの修正の欄は「番地:語」の形です。番地を10進数4桁、5文字目に区切りの文字、"
    u"6文字目から語を2進数16桁で書きます。例えば 0010:0000000000000011 は 10 番地に 3 "
    u"を書き込みます。",
    u"stop で止まったとき、プログラムカウンタは stop の番地のままなので、そのままスタートしても"
    u"すぐに止まります。もう一度実行するには、プログラムカウンタの欄に開始の番地（例えば 0）を"
    u"書いてからスタートを押します。データの語も初めの値に戻すには、アセンブルし直します。",
};

}  // namespace pelmora
