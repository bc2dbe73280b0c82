// What every fuzz target asserts about the x87 unit and how it reports a
// broken property: a message on stderr and abort(), which libFuzzer records
// as a crash together with the input that caused it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "extended_bits.h"
#include "fpu.h"

namespace zarn::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "PROPERTY BROKEN: %s [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// The unit as every calculation must leave it: CalcControlWord, no flag of an
// unmasked exception (one would trap at the next x87 instruction), no stack
// fault or pending error, and an empty register stack.
inline void ExpectCleanUnit(const char* where) {
  constexpr std::uint16_t trapping =
      InvalidOperationFlag | ZeroDivideFlag | OverflowFlag | StackFaultFlag | ErrorSummaryFlag;
  const std::uint16_t control = ReadControlWord();
  const std::uint16_t status = ReadStatusWord();
  const std::uint16_t tags = ReadTagWord();
  if (control != CalcControlWord || (status & trapping) != 0 || tags != 0xFFFF) {
    char detail[96];
    std::snprintf(detail, sizeof detail, "control 0x%04X status 0x%04X tags 0x%04X", control,
                  status, tags);
    Fail(where, detail);
  }
}

// Sign-and-exponent word and significand of an extended number.
struct ExtendedBits {
  std::uint16_t signAndExponent;
  std::uint64_t significand;

  int BiasedExponent() const { return signAndExponent & 0x7FFF; }
  bool Negative() const { return (signAndExponent & 0x8000) != 0; }
  bool IntegerBit() const { return (significand >> 63) != 0; }
  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

// memcpy only: copying through the x87 (fld/fstp of 80 bits) never faults,
// but no arithmetic may touch a pattern before it is classified.
inline ExtendedBits BitsOf(const long double& value) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, 8);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
  return bits;
}

// The calculation's form of the same fields.
inline ExtendedBits FromCalc(const zarn::ExtendedBits& value) {
  return {static_cast<std::uint16_t>((value.negative ? 0x8000 : 0) | value.biasedExponent),
          value.significand};
}

inline zarn::ExtendedBits ToCalc(const ExtendedBits& bits) {
  return {bits.Negative(), bits.BiasedExponent(), bits.significand};
}

inline long double FromBits(const unsigned char* tenBytes) {
  long double value = 0.0L;
  std::memcpy(&value, tenBytes, 10);
  return value;
}

}  // namespace zarn::fuzz
