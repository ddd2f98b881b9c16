/*
 * Tests SplitSourceLine, which cuts one line of code page 932 bytes into label, mnemonic and
 * operand. A mnemonic is matched case-sensitively anywhere in the line, even inside a word, and
 * when several occur the table order picks the winner, not the position: "add subtract" yields
 * subtract and "store stop" yields stop. "jump minus" needs exactly one space between the words.
 * With no mnemonic, the text before the first space is the label and the rest, spaces trimmed, is
 * the operand; a tab does not split.
 */
#include "core/assembler/source_line.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

struct SplitCase {
  std::string line;
  std::string label;
  std::string mnemonic;
  std::string operand;
};

// "·" in the descriptions is a space, "→" a tab.
const SplitCase kSplitCases[] = {
    {"    load A", "", "load", "A"},
    {"    add   B", "", "add", "B"},
    {"    jump minus M", "", "jump minus", "M"},
    {"N  store C", "N", "store", "C"},
    {"    stop", "", "stop", ""},
    {"M load Zero", "M", "load", "Zero"},
    {"A   -8", "A", "", "-8"},
    {"Zero 0", "Zero", "", "0"},
    {"loadX", "", "load", "X"},
    {"A B load X", "A B", "load", "X"},
    {"loader add X", "loader", "add", "X"},
    {"stopper load X", "", "stop", "per load X"},
    {"restore X", "re", "store", "X"},
    {"address 5", "", "add", "ress 5"},
    {"jump X load", "", "jump", "X load"},
    {"X load Y load", "X", "load", "Y load"},
    {"add subtract", "add", "subtract", ""},
    {"store stop", "store", "stop", ""},
    {"X add", "X", "add", ""},
    {"jumpminus X", "", "jump", "minus X"},
    {"jump  minus X", "", "jump", "minus X"},
    {"load A ; note", "", "load", "A ; note"},
    {"Load A", "Load", "", "A"},
    {"N\tstore\tC", "N", "store", "C"},
    {"5", "", "", "5"},
    {"  7", "", "", "7"},
    {"A\t5", "", "", "A\t5"},
    {"\tA 5", "\tA", "", "5"},
    {"B 5 6", "B", "", "5 6"},
    {"", "", "", ""},
    {"   ", "", "", ""},
    // Double-byte text: cuts fall where the mnemonic or the space begins.
    {"\x8d\x87\x8c\x76 load \x92\x6c", "\x8d\x87\x8c\x76", "load", "\x92\x6c"},  // 合計 load 値
    {"\x83\x6coad 5", "\x83\x6coad", "", "5"},  // ネoad 5: no "load" inside ネ
    {"\x92\x6c 5", "\x92\x6c", "", "5"},        // 値 5
    {"load \x8d\x87\x8c\x76", "", "load", "\x8d\x87\x8c\x76"},
    {"\x92\x6cA\tjump minus E", "\x92\x6cA", "jump minus", "E"},            // 値A→jump minus E
    {"\x83\x6cload X", "\x83\x6c", "load", "X"},                            // ネload X
    {"\x8d\x87\x8c\x76\x92\x6c -8", "\x8d\x87\x8c\x76\x92\x6c", "", "-8"},  // 合計値 -8
};

// A mnemonic is never matched from the trailing byte of a double-byte letter: ネ is 83 6C and 6C is
// "l", so "ネoad" has no load, while in "ネload X" load is found after the letter.
TEST(SplitSourceLine, SplitsAsTheMnemonicTableOrderDecides) {
  for (const SplitCase& c : kSplitCases) {
    const SourceLineParts parts = SplitSourceLine(c.line);
    EXPECT_EQ(parts.Label, c.label) << '"' << c.line << '"';
    EXPECT_EQ(parts.Mnemonic, c.mnemonic) << '"' << c.line << '"';
    EXPECT_EQ(parts.Operand, c.operand) << '"' << c.line << '"';
  }
}

}  // namespace
}  // namespace pelmora
