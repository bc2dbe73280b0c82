// The division of a 128-bit dividend by a 64-bit divisor in unsigned
// __int128, which every 64-bit GCC and Clang target has.
#pragma once

#include <cstdint>

namespace zarn::portable {

struct QuotientAndRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// (high × 2^64 + low) / divisor for high < divisor, so that the quotient fits
// in 64 bits.
inline QuotientAndRemainder DivideWide(std::uint64_t high, std::uint64_t low,
                                       std::uint64_t divisor) {
  __extension__ typedef unsigned __int128 Uint128;
  const Uint128 dividend = (static_cast<Uint128>(high) << 64) | low;
  return {static_cast<std::uint64_t>(dividend / divisor),
          static_cast<std::uint64_t>(dividend % divisor)};
}

}  // namespace zarn::portable
