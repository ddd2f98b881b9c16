// The names of the entries of a class's zip, as learning platforms and zip
// tools write them: what the name's bytes say, and what the entry stands for
// in the class. Nothing here reads a zip; the page reads it and asks these.
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The entry's name as UTF-8. With the UTF-8 flag (bit 11 of the entry's
// flags) the bytes are UTF-8; without it, they are read as UTF-8 when they
// are valid UTF-8, else as code page 932, as zip tools on Japanese Windows
// write them. Invalid bytes of UTF-8 with the flag become U+FFFD.
std::string DecodeZipEntryName(std::string_view bytes, bool utf8Flag);

enum class ZipEntryUse {
  Program,     // a student's file to grade
  NotProgram,  // a file that is not a program: listed as skipped
  Folder,      // a folder's own entry: nothing to list
  PassedOver,  // in a hidden folder or __MACOSX: passed over unlisted
  Refused,     // a path that leads outside the class ("..") or names nothing
};

struct ZipEntryPath {
  // The path within the class, parts joined by "/": no leading "/", no
  // drive letter, no empty, "." or ".." part, backslashes read as
  // separators. For a refused entry, the name as decoded.
  std::string Path;
  ZipEntryUse Use = ZipEntryUse::Refused;
};

// What the entry of this decoded name stands for.
ZipEntryPath ClassZipEntry(std::string_view name);

}  // namespace pelmora
