/*
 * Tests the similarity check between submitted programs. NormalisedSource rewrites a source with
 * spacing collapsed and labels renamed L1, L2 and so on. MakeSimilarityKey pairs a source with its
 * assembled memory, and FindSimilarFiles groups keys that match. Each group's Why names how alike
 * its files are: the same source, the same source but for labels and spaces, or the same assembled
 * memory.
 */
#include "batch/similar_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/grading/assembled_program.h"
#include "core/text/unicode_text.h"
#include "support/source_lines.h"

namespace pelmora::batch {
namespace {

using test_support::SourceFromLines;

SimilarityKey Key(const std::u16string& source) {
  return MakeSimilarityKey(source, AssembleSourceText(source).Machine);
}

const std::vector<std::string> kMax = {
    "    load A", "    subtract B", "    jump minus TakeB", "    load A", "    store Max",
    "    stop",   "TakeB load B",   "    store Max",        "    stop",   "A 0",
    "B 0",        "Max 0"};

// Second is the first label met, so both its use and its definition become L1, and First becomes
// L2. Leading spaces are dropped and runs of spaces shrink to one.
TEST(NormalisedSourceTest, RenamesLabelsInOrderAndNormalisesSpaces) {
  EXPECT_EQ(NormalisedSource(SourceFromLines({"  load   Second", "Second  5", "First stop"})),
            "load L1\nL1 5\nL2 stop\n");
  // An operand that names no label is kept as written.
  EXPECT_EQ(NormalisedSource(SourceFromLines({"    load X", "Y 1"})), "load X\nL1 1\n");
}

TEST(SimilarFilesTest, GroupsRenamedAndRespacedCopies) {
  // Changing the TakeB label to Other at both its use and its definition leaves only names and
  // spacing different.
  std::vector<std::string> renamed = kMax;
  renamed[2] = "  jump minus  Other";
  renamed[6] = "Other   load B";
  std::vector<std::string> different = kMax;
  // Turning subtract into add changes an instruction word, so this copy stays out of the group.
  different[1] = "    add B";
  // The same words written another way: hexadecimal data.
  std::vector<std::string> hex = kMax;
  // A's data written as $0 changes the source text but not the assembled word.
  hex[9] = "A $0";
  const std::vector<SimilarityKey> keys = {
      Key(SourceFromLines(kMax)), Key(SourceFromLines(different)), Key(SourceFromLines(renamed)),
      Key(SourceFromLines(hex)), Key(SourceFromLines(kMax))};
  // The indexes point into keys. The hex copy matches the others only in memory, so the one group
  // carries that reason even though files 0 and 4 are identical.
  const std::vector<SimilarGroup> groups = FindSimilarFiles(keys);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].Files, (std::vector<std::size_t>{0, 2, 3, 4}));
  EXPECT_EQ(groups[0].Why, "アセンブルしたメモリーの内容が同じ");
}

TEST(SimilarFilesTest, SaysHowAlikeAGroupIs) {
  std::vector<std::string> renamed = kMax;
  renamed[6] = "Other load B";
  renamed[2] = "    jump minus Other";
  struct Row {
    std::vector<std::string> second;
    std::string why;
  };
  const std::vector<Row> rows = {
      {kMax, "ソースが同じ"},
      {renamed, "ラベル名と空白のほかはソースが同じ"},
  };
  // Each row pairs kMax with one copy, and the expected Why is the closest match that holds.
  for (const Row& row : rows) {
    const std::vector<SimilarGroup> groups =
        FindSimilarFiles({Key(SourceFromLines(kMax)), Key(SourceFromLines(row.second))});
    ASSERT_EQ(groups.size(), 1u) << row.why;
    EXPECT_EQ(groups[0].Why, row.why);
  }
}

TEST(SimilarFilesTest, DifferentProgramsMakeNoGroup) {
  std::vector<std::string> other = kMax;
  other[3] = "    load B";
  // Reloading B instead of A changes both source and memory, so no group forms. A single file or
  // an empty list gives no group either.
  EXPECT_TRUE(FindSimilarFiles({Key(SourceFromLines(kMax)), Key(SourceFromLines(other))}).empty());
  EXPECT_TRUE(FindSimilarFiles({Key(SourceFromLines(kMax))}).empty());
  EXPECT_TRUE(FindSimilarFiles({}).empty());
}

}  // namespace
}  // namespace pelmora::batch
