#include "core/classwork/zip_entry_name.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmora {
namespace {

TEST(ZipEntryNameTest, DecodesUtf8OrCodePage932) {
  const std::tuple<std::string, bool, std::string> rows[] = {
      {"taro/prog.pel", false, "taro/prog.pel"},
      {"\xE5\xA4\xAA\xE9\x83\x8E/a.pel", true, "太郎/a.pel"},
      // No flag, valid UTF-8: as Google Classroom and macOS write them.
      {"\xE5\xA4\xAA\xE9\x83\x8E/a.pel", false, "太郎/a.pel"},
      // No flag, not UTF-8: code page 932, as Windows' own zip writes.
      {"\x91\xBE\x98\x59/a.pel", false, "太郎/a.pel"},
      // 5C is the second byte of ソ and 表, not a separator.
      {"\x83\x5C\x95\x5C.pel", false, "ソ表.pel"},
      {"\xB1\xB2.pel", false, "ｱｲ.pel"},
      // The flag says UTF-8: invalid bytes are replaced, not read as 932.
      {"\x91\xBE.pel", true, "\uFFFD\uFFFD.pel"},
  };
  for (const auto& [bytes, flag, expected] : rows) {
    EXPECT_EQ(DecodeZipEntryName(bytes, flag), expected) << bytes;
  }
}

TEST(ZipEntryNameTest, PathsStayInsideTheClass) {
  using U = ZipEntryUse;
  const std::tuple<std::string, std::string, ZipEntryUse> rows[] = {
      {"1年1組/taro/prog.pel", "1年1組/taro/prog.pel", U::Program},
      {"taro/PROG.TXT", "taro/PROG.TXT", U::Program},
      {"taro/notes.docx", "taro/notes.docx", U::NotProgram},
      {"taro/._prog.pel", "taro/._prog.pel", U::NotProgram},
      {"taro/", "taro", U::Folder},
      {"taro\\prog.pel", "taro/prog.pel", U::Program},
      {"/abs/prog.pel", "abs/prog.pel", U::Program},
      {"C:\\class\\prog.pel", "class/prog.pel", U::Program},
      {"c:prog.pel", "c:prog.pel", U::Program},
      {"./a//b/./prog.pel", "a/b/prog.pel", U::Program},
      {"__MACOSX/taro/._prog.pel", "__MACOSX/taro/._prog.pel", U::PassedOver},
      {"taro/.git/prog.pel", "taro/.git/prog.pel", U::PassedOver},
      {".hidden/", ".hidden", U::PassedOver},
      {"../prog.pel", "../prog.pel", U::Refused},
      {"taro/../../prog.pel", "taro/../../prog.pel", U::Refused},
      {"taro\\..\\prog.pel", "taro\\..\\prog.pel", U::Refused},
      {"", "", U::Refused},
      {"/", "/", U::Folder},
      {"C:", "C:", U::Refused},
  };
  for (const auto& [name, path, use] : rows) {
    const ZipEntryPath entry = ClassZipEntry(name);
    EXPECT_EQ(entry.Path, path) << name;
    EXPECT_EQ(entry.Use, use) << name;
  }
}

}  // namespace
}  // namespace pelmora
