// The messages only the page shows: its kept text, its assignment links and
// the core that did not load. The last is needed before the core runs, so
// the page's build may write it into the page from this table.
#pragma once

#include <cstddef>
#include <string_view>

namespace pelmora {

// The changed source pane is too large for the browser's local storage.
inline constexpr std::u16string_view kKeptTooLargeMessage =
    u"ソースプログラムが大きすぎるため、ブラウザーに残しておけません";
// The browser's local storage is full: the text is not kept.
inline constexpr std::u16string_view kKeptStorageFullMessage =
    u"ブラウザーの保存領域がいっぱいのため、ソースプログラムを残しておけません";
// The largest file the page's source pane lays out in seconds (a file of
// the core's limit took minutes and then ended the tab), and the reason
// given for a larger one.
inline constexpr std::size_t kPaneFileBytes = 4 * 1024 * 1024;
inline constexpr std::u16string_view kPaneFileTooLargeReason =
    u"このページでは 4 MB を超えるファイルは開けません";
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
