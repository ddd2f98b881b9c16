#include "core/assembler/word_decoder.h"

#include <gtest/gtest.h>

#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

struct DecodeCase {
  Cell word;
  std::string text;
};

// Labels as the sample program's assembly leaves them; two name word 8.
const LabelTable kLabels = {{"A", 8}, {"M", 5}, {"Sum", 10}, {"Top", 8}, {"\x8D\x87", 12}};

const DecodeCase kDecodeCases[] = {
    {0x2000 + 8, "load 8 (A, Top)"},
    {0x4000 + 10, "store 10 (Sum)"},
    {0x6000 + 9, "add 9"},
    {0x8000 + 12, "subtract 12 (合)"},
    {0xA000, "stop"},
    {0xA000 + 5, "stop"},  // the address bits of a stop are not used
    {0xC000 + 0, "jump 0"},
    {0xE000 + 5, "jump minus 5 (M)"},
    {0xE000 + 8191, "jump minus 8191"},
    {0, "data 0"},
    {5, "data 5"},
    {0x1FFF, "data 8191"},
    // Only bits 15 to 13 choose the operation, as the machine reads it.
    {-8, "jump minus 8184"},
    {0x10000 + 5, "data 65541"},
    {0x12000 + 8, "load 8 (A, Top)"},
    {-65536, "data -65536"},
};

TEST(WordDecoderTest, DecodesAsTheMachineExecutes) {
  for (const DecodeCase& c : kDecodeCases) {
    EXPECT_EQ(Utf16ToUtf8(DecodeWord(c.word, kLabels)), c.text) << c.word;
  }
}

TEST(WordDecoderTest, WithoutLabelsGivesTheAddressAlone) {
  EXPECT_EQ(Utf16ToUtf8(DecodeWord(0xE000 + 5, {})), "jump minus 5");
}

}  // namespace
}  // namespace pelmora
