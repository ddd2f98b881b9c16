/*
 * Tests UnlikelyProgramQuestion, which returns a Japanese question to ask before opening a file,
 * or nothing. A size above kLikelyProgramBytes gives a question naming the file and its size in
 * megabytes, and it wins over a NUL byte. Otherwise a NUL byte gives the NUL question. After a
 * UTF-16 byte order mark, only a whole NUL character counts, not the zero halves of ordinary
 * characters.
 */
#include "core/files/unlikely_program.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmora {
namespace {

using namespace std::string_literals;

struct Case {
  const char* What;
  // The file's size is given apart from Bytes, so a large size can be tried with only a few bytes
  // in hand.
  std::size_t Size;
  std::string Bytes;
  // The expected question, or nullopt where the file opens without asking.
  std::optional<std::string> Question;
};

TEST(UnlikelyProgramTest, AsksOnlyForALargeFileOrOneHoldingANul) {
  const std::string large =
      "ファイル「a.pel」は 3.0 MB あり、プログラムではないかもしれません。開きますか?";
  const std::string nul =
      "ファイル「a.pel」は NUL バイトを含み、プログラムではないかもしれません。開きますか?";
  const Case cases[] = {
      {"a program", 12, "    load N\r\n", std::nullopt},
      {"an empty file", 0, "", std::nullopt},
      {"exactly the limit", kLikelyProgramBytes, "A 1\r\n", std::nullopt},
      {"one byte past it", kLikelyProgramBytes + 1, "A 1\r\n",
       "ファイル「a.pel」は 1.0 MB あり、プログラムではないかもしれません。開きますか?"},
      {"three megabytes", 3 * kLikelyProgramBytes, "A 1\r\n", large},
      {"the size before a NUL", 3 * kLikelyProgramBytes,
       "\x7f"
       "ELF\0"s,
       large},
      {"a NUL byte", 8,
       "\x7f"
       "ELF\0\1\2"s,
       nul},
      {"a NUL at the end", 4, "A 1\0"s, nul},
      {"UTF-16 LE text", 8,
       "\xff\xfe"
       "A\0 \0"
       "1\0"s,
       std::nullopt},
      {"UTF-16 BE text", 8,
       "\xfe\xff\0A\0 \0"
       "1"s,
       std::nullopt},
      {"a NUL character in UTF-16 LE", 6,
       "\xff\xfe"
       "A\0\0\0"s,
       nul},
      {"a NUL character in UTF-16 BE", 6, "\xfe\xff\0\0\0A"s, nul},
      {"UTF-8 with its mark", 6,
       "\xef\xbb\xbf"
       "A 1",
       std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnlikelyProgramQuestion("a.pel", c.Size, c.Bytes), c.Question) << c.What;
  }
}

}  // namespace
}  // namespace pelmora
