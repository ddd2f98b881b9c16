// Which memory word and source line are marked, for the program counter
// text and the source as it stands.
#include "core/session/program_marks.h"

#include <gtest/gtest.h>

#include "core/assembler/sample_program.h"
#include "core/files/source_file.h"

namespace pelmora {
namespace {

TEST(NextInstructionAddress, IsTheFieldReadAsAnAddressInMemory) {
  struct Case {
    const char16_t* text;
    std::optional<Cell> address;
  };
  const Case cases[] = {
      {u"0000000000000101", 5}, {u"", 0},
      {u"1111111111111", 8191}, {u"10000000000000", std::nullopt},
      {u"1 0", std::nullopt},   {u"x", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(NextInstructionAddress(c.text), c.address);
  }
}

class Marks : public testing::Test {
 protected:
  void Assemble(std::u16string_view text) {
    MachineState machine;
    const std::vector<WideText> lines = SplitSourceLines(text);
    marks.Assembled(text, lines.size(), AssembleProgram(lines, machine));
  }
  ProgramMarks marks;
};

TEST_F(Marks, SourceLineFollowsTheProgramCounterWhileTheTextIsTheAssembledOne) {
  const std::u16string_view sample = kSampleProgram;
  // Before any assembly only the memory word is marked.
  MarkedLines lines = marks.For(u"101", sample);
  EXPECT_EQ(lines.MemoryAddress, 5);
  EXPECT_FALSE(lines.NextLine);

  Assemble(sample);
  lines = marks.For(u"101", sample);
  EXPECT_EQ(lines.MemoryAddress, 5);
  EXPECT_EQ(lines.NextLine, 5u);
  EXPECT_FALSE(lines.ErrorLine);

  // Beyond the last line (the data words end at 11), or not an address.
  EXPECT_FALSE(marks.For(u"1100", sample).NextLine);
  EXPECT_EQ(marks.For(u"1100", sample).MemoryAddress, 12);
  EXPECT_FALSE(marks.For(u"x", sample).NextLine);

  // An edit takes the source mark away, the memory mark stays; the same
  // text again brings it back.
  const WideText edited = WideText(sample) + u"D   1\r\n";
  EXPECT_FALSE(marks.For(u"101", edited).NextLine);
  EXPECT_EQ(marks.For(u"101", edited).MemoryAddress, 5);
  EXPECT_EQ(marks.For(u"101", sample).NextLine, 5u);

  marks.Forget();
  EXPECT_FALSE(marks.For(u"101", sample).NextLine);
}

TEST_F(Marks, ErrorLineIsMarkedUntilTheTextChanges) {
  const std::u16string_view text = u"    load A\r\n    stop\r\n    add X\r\nA 1\r\n";
  Assemble(text);
  MarkedLines lines = marks.For(u"0", text);
  EXPECT_EQ(lines.ErrorLine, 2u);
  EXPECT_FALSE(lines.NextLine);  // memory no longer holds this program whole
  EXPECT_EQ(lines.MemoryAddress, 0);
  EXPECT_FALSE(marks.For(u"0", u"    load A\r\n").ErrorLine);

  // The next successful assembly takes it away.
  Assemble(u"    stop\r\n");
  EXPECT_FALSE(marks.For(u"0", u"    stop\r\n").ErrorLine);
  EXPECT_EQ(marks.For(u"0", u"    stop\r\n").NextLine, 0u);
}

TEST_F(Marks, TooLongAProgramMarksNoLine) {
  WideText text;
  for (int k = 0; k < 8193; ++k) text += u"    stop\r\n";
  Assemble(text);
  const MarkedLines lines = marks.For(u"0", text);
  EXPECT_FALSE(lines.NextLine);
  EXPECT_FALSE(lines.ErrorLine);
}

}  // namespace
}  // namespace pelmora
