// An 80-bit extended number as the three fields of its encoding: the one
// form in which the calculation passes its values between its steps, on every
// processor. The calculation computes on these fields in integers; a long
// double is the x87 format only on x86.
#pragma once

#include <cstdint>

namespace zarn {

struct ExtendedBits {
  bool negative = false;
  int biasedExponent = 0;  // 0 to 0x7FFF
  std::uint64_t significand = 0;

  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

inline constexpr int ExtendedExponentBias = 16383;
inline constexpr int ExtendedMaxBiasedExponent = 0x7FFF;

// The 16-bit word that the encoding keeps above the significand: the sign in
// bit 15, the biased exponent in bits 0 to 14.
constexpr std::uint16_t SignAndExponentOf(const ExtendedBits& value) {
  return static_cast<std::uint16_t>((value.negative ? 0x8000 : 0) |
                                    (value.biasedExponent & ExtendedMaxBiasedExponent));
}

// The extended number of that word and a significand.
constexpr ExtendedBits ExtendedOf(std::uint16_t signAndExponent, std::uint64_t significand) {
  return {(signAndExponent & 0x8000) != 0, signAndExponent & ExtendedMaxBiasedExponent,
          significand};
}

}  // namespace zarn
