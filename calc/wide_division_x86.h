// The division of a 128-bit dividend by a 64-bit divisor as the one divq
// instruction of x86-64; its portable twin is wide_division_portable.h.
#pragma once

#include <cstdint>

#include "wide_division_portable.h"

namespace zarn::x86 {

using portable::QuotientAndRemainder;

// (high × 2^64 + low) / divisor for high < divisor.
inline QuotientAndRemainder DivideWide(std::uint64_t high, std::uint64_t low,
                                       std::uint64_t divisor) {
  std::uint64_t quotient;
  std::uint64_t remainder;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
  return {quotient, remainder};
}

}  // namespace zarn::x86
