// The core's code page 932 tables against the C library's iconv "CP932"
// converter that they were generated from: every UTF-16 code unit one way,
// every one- and two-byte sequence the other way, with iconv driven as a
// converter with replacement would drive it ("?" for a character it cannot
// encode, U+FFFD for each byte where decoding stops).
#include <gtest/gtest.h>
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <string>

#include "core/text/narrow_text.h"

namespace pelmora {
namespace {

constexpr const char* kHostUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (Usable()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts from `in`; at a sequence it cannot convert it appends
  // `replacement` and goes on `skip` input bytes further.
  std::string Convert(std::string_view input, std::string_view replacement, std::size_t skip) {
    std::string out;
    const char* in = input.data();
    std::size_t inLeft = input.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
      char buffer[64];
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t rc = iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      out += replacement;
      in += skip;
      inLeft -= skip;
    }
    return out;
  }

 private:
  iconv_t cd_;
};

std::string UnitBytes(char16_t unit) {
  return std::string(reinterpret_cast<const char*>(&unit), sizeof unit);
}

TEST(Cp932Table, EncodesEveryCodeUnitAsIconvDoes) {
  Iconv toNarrow("CP932", kHostUtf16);
  ASSERT_TRUE(toNarrow.Usable());
  for (unsigned unit = 0; unit < 0x10000; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    const std::u16string wide(1, c);
    const std::string expected = toNarrow.Convert(UnitBytes(c), "?", sizeof c);
    ASSERT_EQ(ToNarrow(wide), expected) << std::hex << unit;
    // Representable: it has bytes, and they read back as the character.
    const bool representable = expected != "?" || c == u'?';
    ASSERT_EQ(IsNarrowRepresentable(wide), representable && ToWide(expected) == wide)
        << std::hex << unit;
  }
}

TEST(Cp932Table, DecodesEveryOneAndTwoByteSequenceAsIconvDoes) {
  Iconv toWide(kHostUtf16, "CP932");
  ASSERT_TRUE(toWide.Usable());
  const std::string replacement = UnitBytes(u'\uFFFD');
  const auto check = [&](const std::string& narrow) {
    const std::string bytes = toWide.Convert(narrow, replacement, 1);
    std::u16string expected(bytes.size() / 2, u'\0');
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(expected.data()));
    return ToWide(narrow) == expected;
  };
  for (unsigned first = 0; first < 256; ++first) {
    ASSERT_TRUE(check(std::string(1, static_cast<char>(first)))) << std::hex << first;
    for (unsigned second = 0; second < 256; ++second) {
      ASSERT_TRUE(check({static_cast<char>(first), static_cast<char>(second)}))
          << std::hex << first << " " << second;
    }
  }
}

}  // namespace
}  // namespace pelmora
