// The code page 932 tables, generated from the C library's iconv "CP932"
// converter by scripts/generate-cp932-table.py, so that every build converts
// alike without a converter of its own platform.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pelmora::cp932 {

// Marks a byte or a byte pair that decodes to no character.
inline constexpr char16_t kNoCharacter = 0xFFFF;
// Marks a character that has no code page 932 form.
inline constexpr std::uint16_t kNoBytes = 0xFFFF;

// Trail bytes of a double-byte character run from 0x40 to 0xFC.
inline constexpr unsigned kFirstTrail = 0x40;
inline constexpr unsigned kLastTrail = 0xFC;
using DoubleByteRow = std::array<char16_t, kLastTrail - kFirstTrail + 1>;

// The character of each byte on its own.
extern const std::array<char16_t, 256> kSingleByte;
// The row of kDoubleByte for a lead byte, or -1 for a byte that leads none.
extern const std::array<std::int8_t, 256> kLeadRow;
extern const std::span<const DoubleByteRow> kDoubleByte;

// Characters whose encoding is not the first byte sequence that decodes to
// them: one-way characters, the preferred one of duplicates, and characters
// that decode but are not encoded. The bytes are one byte (below 0x100) or a
// lead byte and a trail byte, or kNoBytes.
struct EncodeException {
  char16_t Character;
  std::uint16_t Bytes;
};
extern const std::span<const EncodeException> kEncodeExceptions;

}  // namespace pelmora::cp932
