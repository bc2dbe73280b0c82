// The quotient of a short mantissa by the power of ten of its fraction
// digits: one product with a 96-bit reciprocal decides all 64 bits and the
// rounding, without the correction that a quotient of any significand needs.
#pragma once

#include <array>
#include <cstdint>

#include "integer_extended.h"

namespace zarn::integer_extended {

// Mantissas below 2^30 (up to nine digits) by 10^1 to 10^8.
inline constexpr std::uint64_t ShortDividendLimit = std::uint64_t{1} << 30;
inline constexpr int ShortDivisorDigits = 8;

// R = ⌈2^s / 10^k⌉ with 2^95 ≤ R < 2^96, as its top 64 bits and its last 32.
struct ShortReciprocal {
  std::uint64_t high;
  std::uint64_t low;
  std::int64_t exponent;  // −s
};

constexpr ShortReciprocal ShortReciprocalOf(int k) {
  Uint128 power = 1;
  for (int i = 0; i < k; ++i) power *= 10;
  const auto reciprocal = [&](int s) { return ((Uint128{1} << s) + power - 1) / power; };
  int s = 95;
  while (reciprocal(s) < Uint128{1} << 95) ++s;
  const Uint128 r = reciprocal(s);
  return {static_cast<std::uint64_t>(r >> 32), static_cast<std::uint64_t>(r) & 0xFFFFFFFF, -s};
}

constexpr auto ShortReciprocalsOf() {
  std::array<ShortReciprocal, ShortDivisorDigits + 1> table{};
  for (int k = 1; k <= ShortDivisorDigits; ++k) table[k] = ShortReciprocalOf(k);
  return table;
}

// [k] for 10^k; [0] is not used.
inline constexpr auto ShortReciprocals = ShortReciprocalsOf();

// m / 10^k rounded to 64 bits, ties to even, for 0 < m < ShortDividendLimit
// and 1 ≤ k ≤ ShortDivisorDigits: equal to Quotient(Normalized(m), 10^k).
//
// Why one product decides. P = m × R exceeds X = m × 2^s / 10^k by less than
// m. As P ≥ m × 2^95, at least 32 + ⌊log2 m⌋ bits of P lie below the 64
// kept, so P exceeds X by less than 2^-31 of the last place kept. The part of
// X below that place is a multiple of 1/5^k of it: never a half, as 5^k is
// odd, and at least 1/(2 × 5^8) > 2^-21 of it away from a half and from the
// next place. So P keeps the bits that X keeps, and the top bit of the rest
// alone says whether X rounds up. (Both have the same length: a power of two
// above X lies at least 2^96 / 10^8 > m above it.) Rounding up never carries
// out of the 64 bits: X would lie within 2^-65 of itself below a power of
// two, and m / 10^k that close to a power of two is that power, exactly.
inline Extended ShortQuotient(std::uint64_t m, const ShortReciprocal& r) {
  // m × the last 32 bits stays below 2^62: a 64-bit product.
  const std::uint64_t lowProduct = m * r.low;
  const Uint128 p = ((static_cast<Uint128>(m) * r.high) << 32) + lowProduct;
  const auto high = static_cast<std::uint64_t>(p >> 64);
  const auto low = static_cast<std::uint64_t>(p);
  // 2 to 32, as 2^95 ≤ P < 2^126; the high word is not 0.
  const int shift = __builtin_clzll(high);
  const std::uint64_t kept = high << shift | low >> (64 - shift);
  const std::uint64_t rest = low << shift;
  return {kept + (rest >> 63), r.exponent - shift + 64};
}

}  // namespace zarn::integer_extended
