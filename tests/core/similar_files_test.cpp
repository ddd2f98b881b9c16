/*
 * Tests the similarity check on student files. Each program is written as lines, joined into
 * source text, assembled, and reduced to a SimilarityKey built from both the source and the
 * machine words. FindSimilarFiles takes one optional key per file plus the model keys and returns
 * groups, and Described flattens those into one string, so each table row compares a single
 * expected text. The numbers in that text are positions in the row's program list, and "model N"
 * is a position in its model list.
 */
#include "core/classwork/similar_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/grading/assembled_program.h"
#include "support/source_lines.h"

namespace pelmora {
namespace {

using test_support::SourceFromLines;
using Lines = std::vector<std::string>;
using Files = std::vector<std::size_t>;

// Assembles the same source it keys, so the source and image comparisons always describe one
// program.
SimilarityKey Key(const Lines& lines) {
  const std::u16string source = SourceFromLines(lines);
  return MakeSimilarityKey(source, AssembleSourceText(source).Machine);
}

// An empty line list gives an empty optional rather than being skipped, so every later file keeps
// its index and the group numbers still match positions in the program list.
std::vector<std::optional<SimilarityKey>> Keys(const std::vector<Lines>& programs) {
  std::vector<std::optional<SimilarityKey>> keys;
  for (const Lines& lines : programs) {
    if (lines.empty()) {
      keys.emplace_back();  // a file that never ran
    } else {
      keys.emplace_back(Key(lines));
    }
  }
  return keys;
}

// "source 0 2 | image 0 2 3 | model 1: 4" for the groups found.
std::string Described(const std::vector<SimilarGroup>& groups) {
  std::string text;
  for (const SimilarGroup& group : groups) {
    if (!text.empty()) text += " | ";
    // Only a model group reads Model, so a group of any other kind may leave it empty.
    text += group.Kind == SimilarKind::Source  ? "source"
            : group.Kind == SimilarKind::Image ? "image"
                                               : "model " + std::to_string(*group.Model) + ":";
    for (const std::size_t f : group.Files) text += ' ' + std::to_string(f);
  }
  return text;
}

const Lines kMax = {
    "    load A", "    subtract B", "    jump minus TakeB", "    load A", "    store Max",
    "    stop",   "TakeB load B",   "    store Max",        "    stop",   "A 0",
    "B 0",        "Max 0"};

// Takes the lines by value, so kMax itself never changes; an index past the end appends instead of
// replacing, as With(kMax, 12, "Extra 0") does.
Lines With(Lines lines, std::size_t line, const std::string& text) {
  if (line < lines.size()) {
    lines[line] = text;
  } else {
    lines.push_back(text);
  }
  return lines;
}

TEST(NormalisedSourceTest, RenamesLabelsInOrderAndNormalisesSpaces) {
  EXPECT_EQ(NormalisedSource(SourceFromLines({"  load   Second", "Second  5", "First stop"})),
            "load L1\nL1 5\nL2 stop\n");
  // An operand that names no label is kept as written.
  EXPECT_EQ(NormalisedSource(SourceFromLines({"    load X", "Y 1"})), "load X\nL1 1\n");
  // A note after an instruction is renamed word by word, so a copy whose
  // labels were renamed in its notes too reads the same.
  EXPECT_EQ(NormalisedSource(SourceFromLines({"    stop A + B を  Sum に", "Sum 0", "A 0"})),
            NormalisedSource(SourceFromLines({"    stop A + B を Total に", "Total 0", "A 0"})));
}

TEST(SimilarFilesTest, GroupsEachKindApart) {
  const Lines renamed = With(With(kMax, 2, "  jump minus  Other"), 6, "Other   load B");
  const Lines different = With(kMax, 1, "    add B");
  const Lines hex = With(kMax, 9, "A $0");           // the same words, written otherwise
  const Lines zeroLine = With(kMax, 12, "Extra 0");  // one more data line, of 0
  const Lines dataLine = With(kMax, 12, "Extra 5");  // one more data line, not 0
  struct Row {
    const char* what;
    std::vector<Lines> programs;
    std::vector<Lines> models;
    std::string groups;
  };
  // In the first row, file 5 never ran and gets no key, files 0, 2 and 4 match in normalised
  // source, and file 3 differs in source but assembles to the same image, so it joins only the
  // image group. In the model row, file 5 matches model 0 and files 1, 2 and 4 match model 1, so
  // only files 0 and 3 remain as a source group.
  const std::vector<Row> rows = {
      {"renamed copies, and the same image written another way",
       {kMax, different, renamed, hex, kMax, {}},
       {},
       "source 0 2 4 | image 0 2 3 4"},
      {"an image group of just one source group is not repeated",
       {kMax, renamed},
       {},
       "source 0 1"},
      {"a zero data line changes the source, not the image",
       {kMax, renamed, zeroLine},
       {},
       "source 0 1 | image 0 1 2"},
      {"a data line that is not 0 changes both", {kMax, renamed, dataLine}, {}, "source 0 1"},
      // Files with one more data line, or another program, leave the
      // groups of the others as they were.
      {"three alike", {kMax, renamed, hex}, {}, "source 0 1 | image 0 1 2"},
      {"three alike and two unrelated files",
       {kMax, renamed, hex, dataLine, different},
       {},
       "source 0 1 | image 0 1 2"},
      {"files of a model's image are listed with it, not as similar",
       {different, kMax, renamed, different, hex, dataLine},
       {dataLine, kMax},
       "source 0 3 | model 0: 5 | model 1: 1 2 4"},
      {"a model that no file matches gives no group", {different, different}, {kMax}, "source 0 1"},
      {"different programs", {kMax, different}, {}, ""},
      {"files that never ran", {{}, {}, kMax}, {}, ""},
      {"no file", {}, {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<SimilarityKey> models;
    for (const Lines& model : row.models) models.push_back(Key(model));
    EXPECT_EQ(Described(FindSimilarFiles(Keys(row.programs), models)), row.groups);
  }
}

}  // namespace
}  // namespace pelmora
