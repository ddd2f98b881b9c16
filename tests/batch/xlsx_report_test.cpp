#include "batch/xlsx_report.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmora::batch {
namespace {

TEST(XlsxTextTest, SheetNamesKeepToWhatSpreadsheetsAllow) {
  const std::pair<std::string, std::string> rows[] = {
      {"結果", "結果"},
      {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
      {"", "_"},
      {std::string(40, 'x'), std::string(31, 'x')},
      // 31 characters, not bytes; a character is never cut in half.
      {std::string(30, 'x') + "ああ", std::string(30, 'x') + "あ"},
      {std::string(30, 'x') + "\xF0\x9F\x98\x80", std::string(30, 'x')},
      {"bad\xFF", "bad_xFF"},
  };
  for (const auto& [name, expected] : rows) EXPECT_EQ(SheetName(name), expected) << name;
}

TEST(XlsxTextTest, CellTextsAreValidAndCut) {
  EXPECT_EQ(CellText("=1+1"), "=1+1");
  EXPECT_EQ(CellText("a\xFF"), "a\\xFF");
  EXPECT_EQ(CellText(std::string(40000, 'a')).size(), 32767u);
  // Three bytes, one unit each: the cut falls at a character's start.
  EXPECT_EQ(CellText(std::string(32766, 'a') + "ああ"), std::string(32766, 'a') + "あ");
  // Four bytes are two units: the pair does not fit into the last unit.
  EXPECT_EQ(CellText(std::string(32766, 'a') + "\xF0\x9F\x98\x80"), std::string(32766, 'a'));
}

}  // namespace
}  // namespace pelmora::batch
