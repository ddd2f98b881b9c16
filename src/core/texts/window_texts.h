// The messages only the window shows: its file dialogs' filter for any file
// and the opening of the user guide in the desktop's browser.
#pragma once

#include <string_view>

namespace pelmora {

// The file dialogs' second filter, beside a kind of file's own.
inline constexpr std::u16string_view kAllFilesFilter = u"すべてのファイル (*)";
// Followed by the guide's path, when the desktop would not open it.
inline constexpr std::u16string_view kGuideNotOpenedMessage =
    u"使い方のページを開けませんでした : ";
// When no place holds the guide.
inline constexpr std::u16string_view kGuideMissingMessage = u"使い方のページが見つかりません";

}  // namespace pelmora
