// An extended number as the three fields of its 80-bit encoding. The
// calculation passes its values in this form between its steps: integer code
// reads the fields at once, while a long double would go through memory at
// every step (stored from the unit, then read back), which on this unit costs
// more than most of the steps themselves.
#pragma once

#include <cstdint>
#include <cstring>

namespace zarn {

struct ExtendedBits {
  bool negative = false;
  int biasedExponent = 0;  // 0 to 0x7FFF
  std::uint64_t significand = 0;
};

inline constexpr int ExtendedExponentBias = 16383;

// Read from memory, where a long double is kept.
inline ExtendedBits BitsOf(const long double& value) {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
              sizeof signAndExponent);
  return {(signAndExponent & 0x8000) != 0, signAndExponent & 0x7FFF, significand};
}

// The value itself. Loading it is an x87 instruction: a caller that clears
// flags first gets them cleared before the load, as a pending unmasked flag
// would trap on it.
inline long double ToLongDouble(const ExtendedBits& bits) {
  const auto signAndExponent =
      static_cast<std::uint16_t>((bits.negative ? 0x8000 : 0) | (bits.biasedExponent & 0x7FFF));
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &bits.significand, sizeof bits.significand);
  std::memcpy(bytes + 8, &signAndExponent, sizeof signAndExponent);
  asm volatile("" : "+m"(bytes));
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace zarn
