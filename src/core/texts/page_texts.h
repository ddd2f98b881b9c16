// The messages only the page shows: its kept text, its assignment links and
// the core that did not load. The last is needed before the core runs, so
// the page's build may write it into the page from this table.
#pragma once

#include <string_view>

namespace pelmora {

// The changed source pane is too large for the browser's local storage.
inline constexpr std::u16string_view kKeptTooLargeMessage =
    u"ソースプログラムが大きすぎるため、ブラウザーに残しておけません";
// An ?assignment= link in a page opened from a file.
inline constexpr std::u16string_view kAssignmentLinkFromFileMessage =
    u"ファイルから開いたページでは課題を URL で読み込めません。ファイル > 課題を開く… を使って"
    u"ください";
// Followed by the link's path, which names no file in the page's site.
inline constexpr std::u16string_view kAssignmentLinkOutsideSiteMessage =
    u"課題の URL には、このサイトの中のファイルを相対パスで書いてください: ";
// The page's script of the core is missing or does not run.
inline constexpr std::u16string_view kCoreMissingMessage =
    u"pelmora-core.js がないか、壊れています";

}  // namespace pelmora
