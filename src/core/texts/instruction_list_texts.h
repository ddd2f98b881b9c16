// The headings of the instruction list, around the core's help texts.
#pragma once

#include <array>
#include <string_view>

namespace pelmora {

struct InstructionListTexts {
  std::u16string_view OperationsHeading;
  // The operation table's columns: mnemonic, code, base value, effect.
  std::array<std::u16string_view, 4> OperationColumns;
  std::u16string_view DataLinesHeading;
  std::u16string_view LabelsHeading;
  std::u16string_view ExampleHeading;
  std::u16string_view NotesHeading;
};

inline constexpr InstructionListTexts kInstructionListTexts{
    u"命令",        {u"命令", u"コード", u"基本値", u"働き"}, u"データ行", u"ラベル", u"例",
    u"説明 (メモ)",
};

}  // namespace pelmora
