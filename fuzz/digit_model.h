// The plain model of the digit parsers that the fuzz targets check against:
// the value computed in 64 bits and taken modulo 2^32, nothing when a byte is
// not "0" to "9".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

inline std::optional<std::uint32_t> ModelDigits(std::string_view text, std::uint64_t base) {
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = (value * base + static_cast<std::uint64_t>(c - '0')) & 0xFFFFFFFFu;
  }
  return static_cast<std::uint32_t>(value);
}
