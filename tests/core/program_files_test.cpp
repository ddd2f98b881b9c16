/*
 * Tests how class program files are recognised, sorted and given feedback file names. A program
 * ends in .pel or .txt in any letter case, and some folders are passed over. Paths sort one folder
 * level at a time. Each feedback name is the file's stem plus .txt, with parent folders prefixed
 * only where they are needed to keep names apart.
 */
#include "core/classwork/program_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelmora {
namespace {

using Paths = std::vector<std::string>;

// A bare ".pel" has no stem and a trailing slash names a folder, so neither counts as a program.
TEST(ProgramFilesTest, ProgramsEndInPelOrTxt) {
  const std::pair<std::string, bool> rows[] = {
      {"taro.pel", true},
      {"students/taro/prog.PEL", true},
      {"花子.txt", true},
      {"a.Txt", true},
      {"readme.md", false},
      {"prog.pel.bak", false},
      {"prog", false},
      {".pel", false},
      {"__MACOSX/._taro.pel", false},
      {"folder.pel/", false},
      {"", false},
      {"x.pelx", false},
  };
  for (const auto& [path, program] : rows) EXPECT_EQ(IsProgramFileName(path), program) << path;
}

TEST(ProgramFilesTest, HiddenFoldersArePassedOver) {
  for (const char* name : {".git", "..", ".", "__MACOSX"})
    EXPECT_TRUE(IsPassedOverFolderName(name));
  for (const char* name : {"taro", "__macosx_notes", "a.b"})
    EXPECT_FALSE(IsPassedOverFolderName(name));
}

// Components compare byte by byte, so "a/..." comes before "a-b.pel" although '-' is below '/'.
// Duplicates are kept, and the multibyte folder name sorts last.
TEST(ProgramFilesTest, SortsFolderByFolder) {
  Paths paths = {"b.pel",   "a/c/d.pel", "a-b.pel",    "a/b.pel", "A.pel",
                 "a/b.pel", "a.pel",     "花子/1.pel", "a0/x.pel"};
  SortByPath(paths);
  EXPECT_EQ(paths, (Paths{"A.pel", "a/b.pel", "a/b.pel", "a/c/d.pel", "a-b.pel", "a.pel",
                          "a0/x.pel", "b.pel", "花子/1.pel"}));
}

// Names that still clash, with letter case ignored, get "-2". Control bytes and backslashes become
// '_', a high byte becomes "_xFF", and dot segments are folded out before the last name is taken.
TEST(ProgramFilesTest, FeedbackNamesTakeFoldersOnlyToTellFilesApart) {
  struct Row {
    const char* what;
    Paths paths;
    Paths names;
  };
  const std::vector<Row> rows = {
      {"a name of its own", {"class/taro.pel", "hanako.pel"}, {"taro.txt", "hanako.txt"}},
      {"a folder per student",
       {"students/taro/prog.pel", "students/hanako/prog.pel", "students/jiro/other.pel"},
       {"taro_prog.txt", "hanako_prog.txt", "other.txt"}},
      {"as many folders as tell them apart",
       {"1組/taro/prog.pel", "2組/taro/prog.pel", "2組/hanako/prog.pel"},
       {"1組_taro_prog.txt", "2組_taro_prog.txt", "hanako_prog.txt"}},
      {"letter case aside, as on Windows",
       {"a/Taro.pel", "b/taro.pel"},
       {"a_Taro.txt", "b_taro.txt"}},
      {"one folder, two endings", {"a/prog.pel", "a/prog.txt"}, {"prog.txt", "prog-2.txt"}},
      {"the same file twice", {"a/prog.pel", "a/prog.pel"}, {"prog.txt", "prog-2.txt"}},
      {"a folder's name that the others already use",
       {"a/prog.pel", "b/prog.pel", "a_prog.pel"},
       {"a_prog.txt", "b_prog.txt", "a_prog-2.txt"}},
      {"safe names",
       {"a\nb\x7F.pel", "back\\slash.pel", "bad\xFF.pel", "noext", "dir/.pel", "./x/../y.pel"},
       {"a_b_.txt", "back_slash.txt", "bad_xFF.txt", "noext.txt", ".pel.txt", "y.txt"}},
      {"no name at all", {"", "dir/"}, {"feedback.txt", "dir.txt"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(FeedbackFileNames(row.paths), row.names);
  }
}

// x/taro-2.pel claims taro-2.txt, and the callback reports taro.txt as taken, so taro.pel skips to
// taro-3. The names come back in the order of the input.
TEST(ProgramFilesTest, FeedbackNamesPassOverTakenNames) {
  const Paths names = FeedbackFileNames({"taro.pel", "x/taro-2.pel"},
                                        [](std::string_view name) { return name == "taro.txt"; });
  EXPECT_EQ(names, (Paths{"taro-3.txt", "taro-2.txt"}));
}

}  // namespace
}  // namespace pelmora
