// The floors the conversions are measured against: the least work that any
// reading of an operand text and any writing of a 15-digit result must do,
// with none of the rounding that makes them right.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "digit_pair_table.h"
#include "extended_bits.h"
#include "integer_extended.h"

namespace zarn::bench {

// Parse floor: one pass over the characters, every digit folded into a
// 64-bit integer (× 10 + digit, wrapping), everything else skipped.
inline std::uint64_t ParseFloor(std::string_view text) {
  std::uint64_t value = 0;
  for (const char c : text) {
    const auto digit = static_cast<unsigned>(c - '0');
    if (digit <= 9) value = value * 10 + digit;
  }
  return value;
}

// Format floor: one 128-bit product (the significand times a fixed 64-bit
// factor), its high word cut to 15 digits, written two at a time through
// the digit-pair table; 15 characters into `out`.
inline void FormatFloor(const ExtendedBits& value, char* out) {
  constexpr std::uint64_t factor = 0xA7C5AC471B478423;
  constexpr std::uint64_t tenToThe15 = 1000000000000000;
  const auto product = static_cast<integer_extended::Uint128>(value.significand) * factor;
  std::uint64_t digits = static_cast<std::uint64_t>(product >> 64) % tenToThe15;
  for (int at = 13; at > 0; at -= 2) {
    std::memcpy(out + at, &DigitPairs[2 * (digits % 100)], 2);
    digits /= 100;
  }
  out[0] = static_cast<char>('0' + digits);
}

}  // namespace zarn::bench
