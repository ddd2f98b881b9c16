// ParseDecimalDigits and ParseBinaryDigits against a plain model: the value
// computed in 64 bits and taken modulo 2^32, and a failure exactly when a
// byte outside "0" to "9" occurs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/text/conversion_error.h"
#include "core/text/number_text.h"
#include "digit_model.h"

namespace {

template <typename Parser>
void Check(Parser parse, std::string_view text, std::uint64_t base) {
  const std::optional<std::uint32_t> expected = ModelDigits(text, base);
  std::optional<std::uint32_t> actual;
  try {
    actual = static_cast<std::uint32_t>(parse(text));
  } catch (const pelmora::ConversionError&) {
  }
  if (actual != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(pelmora::ParseDecimalDigits, text, 10);
  Check(pelmora::ParseBinaryDigits, text, 2);
  return 0;
}
