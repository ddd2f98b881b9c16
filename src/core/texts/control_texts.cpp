#include "core/texts/control_texts.h"

#include <array>
#include <stdexcept>

#include "core/messages.h"

namespace pelmora {
namespace {

constexpr ShownIn kPage = ShownIn::Page;
constexpr ShownIn kWindow = ShownIn::Window;

// In the order the forms build their controls.
constexpr std::array kControlTexts = std::to_array<ControlTexts>({
    // The main window; every gap in its caption is an ideographic space.
    {"Form1", "",
     u"単純なコンピュータ　：　計算数学　第二章　機械語　ルモカ著　ヌバラ社　に載っている計算機"},
    {"Form1", "Label1", u"アキュムレータ"},
    {"Form1", "Edit1", u"", u"アキュムレータ"},
    {"Form1", "Label2", u"プログラムカウンタ"},
    {"Form1", "Edit2", u"", u"プログラムカウンタ"},
    {"Form1", "ScrollBar1", u"", u"メモリーの表示位置"},
    {"Form1", "Memo1", u"", u"メモリー"},
    {"Form1", "Button1", u"スタート", u"スタート"},
    {"Form1", "Memo2", u"", u"ソースプログラム"},
    {"Form1", "Button2", u"ステップ", u"ステップ"},
    {"Form1", "Button3", u"終了", u"終了"},
    {"Form1", "Button4", u"アセンブル", u"アセンブル"},
    {"Form1", "Edit3", u"", u"修正する番地と値"},
    {"Form1", "Button6", u"メモリーの修正", u"メモリーの修正"},
    // Shown in the status line when the browser dropped the open chooser.
    {"Form1", "StatusOpen1", kOpenAnswer, u"", "", "", kPage},

    // Its menus. F7 turns on caret browsing in a browser, so the page
    // assembles by F2. Keyboards without F-keys (Chromebooks, iPads) have the
    // page's commands on Alt+Shift and a letter that neither Chromium,
    // Firefox, Safari, ChromeOS nor iPadOS takes with Alt+Shift (ChromeOS
    // takes A, B, I, L, M, N, S, T; Firefox opens its menus by E, F, H, V;
    // D and Y are left free).
    {"Form1", "File1", u"ファイル"},
    {"Form1", "N4", u"新規"},
    {"Form1", "Open1", u"開く"},
    {"Form1", "OpenAssignment1", u"課題を開く…"},
    {"Form1", "AssignmentCheckMenu1", u"課題の確認", u"", "", "Alt+Shift+K", kPage},
    {"Form1", "Save1", u"保存"},
    {"Form1", "N2", u"終了"},
    {"Form1", "Run1", u"実行"},
    {"Form1", "Assemble1", u"アセンブル", u"", "F7", "F2 Alt+Shift+G"},
    {"Form1", "Start1", u"スタート", u"", "F9", "F9 Alt+Shift+R"},
    {"Form1", "Step1", u"ステップ", u"", "F8", "F8 Alt+Shift+P"},
    {"Form1", "StepBack1", u"一つ戻る", u"", "Shift+F8", "Shift+F8 Alt+Shift+O"},
    {"Form1", "RunToCursor1", u"カーソル行まで実行", u"", "F4", "F4 Alt+Shift+C"},
    {"Form1", "SlowRun1", u"ゆっくり実行", u"", "Ctrl+F9", "Control+F9 Alt+Shift+W"},
    {"Form1", "Cycle1", u"命令サイクル"},
    {"Form1", "Help1", u"ヘルプ"},
    {"Form1", "Guide1", u"使い方"},
    // The class page, for teachers, in a new tab.
    {"Form1", "ClassGrading1", u"クラスの採点…", u"", "", "", kPage},
    {"Form1", "Instructions1", u"命令の一覧"},
    {"Form1", "N1", u"ヴァージョン情報"},

    // The version dialog.
    {"Form2", "", u"ヴァージョン情報"},
    {"Form2", "Label1", u"Pelmora.exe Ver.1.1"},
    {"Form2", "Label2", u"作成 : Pelmora 開発チーム"},
    {"Form2", "Label3", u"2002.3.13-2009.4.25"},
    {"Form2", "Label4", u"連絡先 : Pelmora プロジェクト"},
    {"Form2", "BitBtn1", u"OK"},
    {"Form2", "CloseBox", u"×", u"閉じる", "", "", kPage},

    // The instruction list.
    {"FormInstructions", "", u"命令の一覧"},
    {"FormInstructions", "OkButton", u"OK"},
    {"FormInstructions", "CloseBox", u"×", u"閉じる", "", "", kPage},

    // The instruction cycle's window; Space moves one phase in it.
    {"CycleView1", "", u"命令サイクル"},
    {"CycleView1", "Canvas1", u"", u"命令サイクルの図"},
    {"CycleView1", "PhaseButton1", u"段階"},
    {"CycleView1", "InstructionButton1", u"命令"},
    {"CycleView1", "CloseBox", u"×", u"閉じる", "", "", kPage},

    // The 課題 window; the window's caption adds the assignment's title. Its
    // check is the window's action Check1 on F5, and the page's menu item
    // 課題の確認 on Alt+Shift+K.
    {"AssignmentWindow1", "", u"課題"},
    {"AssignmentWindow1", "Description1", u"", u"課題の説明"},
    {"AssignmentWindow1", "Cases1", u"", u"ケース"},
    {"AssignmentWindow1", "CheckButton1", u"確認"},
    {"AssignmentWindow1", "Check1", u"確認", u"", "F5", "", kWindow},
    {"AssignmentWindow1", "LoadButton1", u"このケースを読み込む"},
    {"AssignmentWindow1", "CloseBox", u"×", u"閉じる", "", "", kPage},

    // The page's own dialogs; the window's are the toolkit's, captioned
    // with the application's title.
    {"SaveQuestion", "", u"Pelmora", u"", "", "", kPage},
    {"SaveQuestion", "Text", kSaveQuestion, u"", "", "", kPage},
    {"SaveQuestion", "Save", kSaveAnswer, u"", "", "", kPage},
    {"SaveQuestion", "DontSave", kDiscardAnswer, u"", "", "", kPage},
    {"SaveQuestion", "Cancel", kCancelAnswer, u"", "", "", kPage},
    {"SaveQuestion", "CloseBox", u"×", u"閉じる", "", "", kPage},
    {"ErrorDisplay", "", u"Pelmora", u"", "", "", kPage},
    {"ErrorDisplay", "OK", u"OK", u"", "", "", kPage},
    {"ErrorDisplay", "CloseBox", u"×", u"閉じる", "", "", kPage},
    // Where the browser has no save picker, the name the download takes.
    {"SaveNameQuestion", "", u"名前を付けて保存", u"", "", "", kPage},
    {"SaveNameQuestion", "Label", u"ファイル名:", u"", "", "", kPage},
    {"SaveNameQuestion", "Save", kSaveAnswer, u"", "", "", kPage},
    {"SaveNameQuestion", "Cancel", kCancelAnswer, u"", "", "", kPage},
    {"SaveNameQuestion", "CloseBox", u"×", u"閉じる", "", "", kPage},
    {"RestoreQuestion", "", u"Pelmora", u"", "", "", kPage},
    {"RestoreQuestion", "Text", kRestoreQuestion, u"", "", "", kPage},
    {"RestoreQuestion", "Restore", kRestoreAnswer, u"", "", "", kPage},
    {"RestoreQuestion", "Discard", kDropRecoveryAnswer, u"", "", "", kPage},
    {"RestoreQuestion", "CloseBox", u"×", u"閉じる", "", "", kPage},
    // The question's text names the file, so the page sets it as it asks.
    {"OpenQuestion", "", u"Pelmora", u"", "", "", kPage},
    {"OpenQuestion", "Open", kOpenAnswer, u"", "", "", kPage},
    {"OpenQuestion", "Cancel", kCancelAnswer, u"", "", "", kPage},
    {"OpenQuestion", "CloseBox", u"×", u"閉じる", "", "", kPage},

    // The page's notice line above the window: a new version installed in
    // the background, with the button that loads it, or, where the browser
    // keeps nothing for offline use, why.
    {"Notice1", "UpdateText", u"新しい版があります。再読み込みすると新しい版になります。", u"", "",
     "", kPage},
    {"Notice1", "Reload", u"再読み込み", u"", "", "", kPage},
    {"Notice1", "InsecureText",
     u"このページは http で開かれているため、オフラインでは使えず、インストールもできません。"
     u"ブラウザーがそれを許すのは https で開いたページだけです。",
     u"", "", "", kPage},
    {"Notice1", "CloseBox", u"×", u"閉じる", "", "", kPage},

    // The page after its program has ended: a page cannot close its tab.
    {"", "EndedText", u"Pelmora は終了しました。", u"", "", "", kPage},
    {"", "Restart", u"もう一度起動する", u"", "", "", kPage},
});

}  // namespace

std::span<const ControlTexts> AllControlTexts() { return kControlTexts; }

const ControlTexts& ControlTextsOf(std::string_view form, std::string_view name) {
  for (const ControlTexts& texts : kControlTexts) {
    if (texts.Form == form && texts.Name == name) return texts;
  }
  throw std::out_of_range("no texts for " + std::string(form) + "." + std::string(name));
}

std::string PageElementId(const ControlTexts& texts) {
  if (texts.Name.empty()) return std::string(texts.Form) + "_Caption";
  if (texts.Form.empty() || texts.Form == "Form1") return std::string(texts.Name);
  return std::string(texts.Form) + "_" + std::string(texts.Name);
}

std::string ShownPageShortcuts(std::string_view pageShortcuts) {
  std::string shown;
  std::string_view separator;  // between keys ", ", between a key's parts "+"
  std::size_t keyStart = 0;
  for (std::size_t k = 0; k <= pageShortcuts.size(); ++k) {
    if (k < pageShortcuts.size() && pageShortcuts[k] != ' ' && pageShortcuts[k] != '+') continue;
    const std::string_view part = pageShortcuts.substr(keyStart, k - keyStart);
    keyStart = k + 1;
    if (part.empty()) continue;
    shown += separator;
    shown += part == "Control" ? "Ctrl" : part;
    separator = k < pageShortcuts.size() && pageShortcuts[k] == '+' ? "+" : ", ";
  }
  return shown;
}

}  // namespace pelmora
