// Extended numbers as the x87 unit's long double, for the tests, checks,
// fuzz targets and benchmarks that compare with the real unit. x86 only,
// where long double is the 80-bit x87 format.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "extended_bits.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended format");

namespace zarn::x87 {

// An ordering point for one extended value, kept in a register: the
// arithmetic that produced it happens before, and the arithmetic that uses
// it after.
inline void KeepInOrder(long double& value) { asm volatile("" : "+t"(value)); }

// An ordering point through memory: the value is stored before this point
// and loaded again after it. The compiler can neither keep it in a register
// across the point nor fold the steps on both sides into one, so a step
// before it is done (and rounded, and its flags raised) before any after it.
template <typename T>
inline void PassThroughMemory(T& value) {
  asm volatile("" : "+m"(value));
}

// Read from memory, where a long double is kept.
inline ExtendedBits BitsOf(const long double& value) {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
              sizeof signAndExponent);
  return ExtendedOf(signAndExponent, significand);
}

// The value itself. Loading it is an x87 instruction: a caller that clears
// flags first gets them cleared before the load, as a pending unmasked flag
// would trap on it.
inline long double ToLongDouble(const ExtendedBits& bits) {
  const std::uint16_t signAndExponent = SignAndExponentOf(bits);
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &bits.significand, sizeof bits.significand);
  std::memcpy(bytes + 8, &signAndExponent, sizeof signAndExponent);
  // The value is loaded from these bytes here, not put together in
  // registers ahead of the caller's flag clearing.
  PassThroughMemory(bytes);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace zarn::x87
