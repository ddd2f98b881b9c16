/*
 * Turns a zip entry's raw name bytes into UTF-8 and decides what the decoded path is in the class.
 * The page calls DecodeZipEntryName first and passes its result to ClassZipEntry. ClassZipEntry
 * turns backslashes into separators, drops empty and "." parts and a leading drive letter, and
 * refuses any "..". It then reads the cleaned parts as a folder, a passed-over entry, a program or
 * a non-program file.
 */
#include "core/classwork/zip_entry_name.h"

#include <vector>

#include "core/classwork/program_files.h"
#include "core/text/narrow_text.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

// Only a part of exactly two characters, such as "C:" or "d:", counts; "C:x" and "1:" do not.
bool IsDriveLetter(std::string_view part) {
  return part.size() == 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

}  // namespace

std::string DecodeZipEntryName(std::string_view bytes, bool utf8Flag) {
  // Passing the name through UTF-16 and back turns malformed bytes into U+FFFD, so a flagged but
  // broken name still gives well-formed UTF-8.
  if (utf8Flag || IsWellFormedUtf8(bytes)) return Utf16ToUtf8(Utf8ToUtf16(bytes));
  return Utf16ToUtf8(ToWide(bytes));
}

ZipEntryPath ClassZipEntry(std::string_view name) {
  // Windows tools may write "\" between folders; after decoding, a "\" is
  // that character and no second byte of a code page 932 character.
  std::string unified(name);
  for (char& c : unified) {
    if (c == '\\') c = '/';
  }
  std::vector<std::string_view> parts;
  std::string_view rest = unified;
  bool first = true;
  while (true) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    // A ".." anywhere, even after a drive letter, refuses the whole entry, which keeps its decoded
    // name.
    if (part == "..") return {std::string(name), ZipEntryUse::Refused};
    // Only the first part is dropped as a drive letter, so "a/C:/b" keeps "C:" as a folder name.
    const bool drive = first && IsDriveLetter(part);
    if (!part.empty() && part != "." && !drive) parts.push_back(part);
    first = false;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (parts.empty()) {
    // The empty check guards back() on an empty string; "/" or "C:/" is a folder entry, while "."
    // or "" is refused.
    const bool folder = !name.empty() && (unified.back() == '/');
    return {std::string(name), folder ? ZipEntryUse::Folder : ZipEntryUse::Refused};
  }
  ZipEntryPath entry;
  for (const std::string_view part : parts) {
    if (!entry.Path.empty()) entry.Path += '/';
    entry.Path += part;
  }
  // Only the folder parts are checked here, so "__MACOSX/x.c" is passed over, while the last part
  // is judged below.
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    if (IsPassedOverFolderName(parts[k])) {
      entry.Use = ZipEntryUse::PassedOver;
      return entry;
    }
  }
  // A folder's own entry for a passed-over folder is itself passed over, not listed as a folder.
  if (unified.back() == '/') {
    entry.Use =
        IsPassedOverFolderName(parts.back()) ? ZipEntryUse::PassedOver : ZipEntryUse::Folder;
  } else {
    entry.Use = IsProgramFileName(entry.Path) ? ZipEntryUse::Program : ZipEntryUse::NotProgram;
  }
  return entry;
}

}  // namespace pelmora
