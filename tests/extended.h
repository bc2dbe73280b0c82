// Helpers for tests that look at extended numbers bit by bit.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "extended_bits.h"

namespace zarn::test {

// A double as the extended number of the same value, which holds it exactly.
constexpr ExtendedBits Exact(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0 && fraction == 0) return {negative, 0, 0};
  int exponent = biased - 1023;
  if (biased == 0) {  // subnormal: normalize
    exponent = -1022;
    while ((fraction >> 52) == 0) {
      fraction <<= 1;
      --exponent;
    }
  }
  return {negative, exponent + ExtendedExponentBias, (std::uint64_t{1} << 63) | (fraction << 11)};
}

// The 20 hex digits of an extended number: sign and exponent, then significand.
inline std::string Hex(const ExtendedBits& value) {
  char text[21];
  std::snprintf(text, sizeof text, "%04X%016llX", static_cast<unsigned>(SignAndExponentOf(value)),
                static_cast<unsigned long long>(value.significand));
  return text;
}

}  // namespace zarn::test
