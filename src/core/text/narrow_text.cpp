#include "core/text/narrow_text.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <stdexcept>

namespace pelmora {
namespace {

constexpr const char* kCodePage = "CP932";
constexpr const char* kHostUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacement = u'\uFFFD';

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as possible; returns false at an invalid or incomplete
  // sequence, with `in` pointing at it.
  bool Convert(const char*& in, std::size_t& inLeft, std::string& out) {
    char buffer[1024];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t rc = iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (rc != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& WideToNarrowConverter() {
  thread_local Converter converter(kCodePage, kHostUtf16);
  return converter;
}

Converter& NarrowToWideConverter() {
  thread_local Converter converter(kHostUtf16, kCodePage);
  return converter;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length in code units of the character that starts at `index`.
std::size_t CharacterLength(std::u16string_view text, std::size_t index) {
  if (IsHighSurrogate(text[index]) && index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
    return 2;
  }
  return 1;
}

// Converts wide text, calling onUnrepresentable for each character that has
// no code page 932 form; stops early when it returns false.
template <typename OnUnrepresentable>
NarrowText ConvertToNarrow(std::u16string_view wide, OnUnrepresentable onUnrepresentable) {
  NarrowText out;
  out.reserve(wide.size() * 2);
  const char* begin = reinterpret_cast<const char*>(wide.data());
  const char* in = begin;
  std::size_t inLeft = wide.size() * sizeof(char16_t);
  while (!WideToNarrowConverter().Convert(in, inLeft, out)) {
    const std::size_t index = static_cast<std::size_t>(in - begin) / sizeof(char16_t);
    if (!onUnrepresentable()) break;
    out.push_back('?');
    const std::size_t skip = CharacterLength(wide, index) * sizeof(char16_t);
    in += skip;
    inLeft -= std::min(skip, inLeft);
  }
  return out;
}

}  // namespace

NarrowText ToNarrow(std::u16string_view wide) {
  if (IsAscii(wide)) return NarrowText(wide.begin(), wide.end());
  return ConvertToNarrow(wide, [] { return true; });
}

bool IsNarrowRepresentable(std::u16string_view wide) {
  if (IsAscii(wide)) return true;
  bool representable = true;
  const NarrowText narrow = ConvertToNarrow(wide, [&] {
    representable = false;
    return false;
  });
  // Some characters convert one way only (WAVE DASH to the bytes of FULLWIDTH
  // TILDE, YEN SIGN to a backslash): they have bytes but do not come back.
  return representable && ToWide(narrow) == wide;
}

WideText ToWide(std::string_view narrow) {
  if (IsAscii(narrow)) return WideText(narrow.begin(), narrow.end());
  std::string bytes;
  bytes.reserve(narrow.size() * 2);
  const char* in = narrow.data();
  std::size_t inLeft = narrow.size();
  while (!NarrowToWideConverter().Convert(in, inLeft, bytes)) {
    const char16_t replacement = kReplacement;
    bytes.append(reinterpret_cast<const char*>(&replacement), sizeof replacement);
    ++in;
    --inLeft;
  }
  WideText wide(bytes.size() / sizeof(char16_t), u'\0');
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(wide.data()));
  return wide;
}

}  // namespace pelmora
