// Helpers for tests that look at extended numbers bit by bit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace zarn::test {

// The extended number with the given sign-and-exponent word and significand.
inline long double Extended(std::uint16_t signAndExponent, std::uint64_t significand) {
  long double value = 0.0L;
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &signAndExponent,
              sizeof signAndExponent);
  return value;
}

// The 20 hex digits of an extended number: sign and exponent, then significand.
inline std::string Hex(long double value) {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
              sizeof signAndExponent);
  char text[21];
  std::snprintf(text, sizeof text, "%04X%016llX", signAndExponent,
                static_cast<unsigned long long>(significand));
  return text;
}

}  // namespace zarn::test
