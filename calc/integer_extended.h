// The extended arithmetic of both conversions carried out in integers: each
// product and quotient rounded to a 64-bit significand, ties to even, exactly
// as the x87 unit rounds it under either of the calculator's control words.
// The results are bit for bit the unit's as long as no step overflows or
// leaves the normal range; the callers keep within that. No flag is raised,
// nothing allocates, and no control word needs loading, which on this unit
// costs more than a whole conversion.
//
// Needs a 128-bit integer type and the divq instruction: x86-64 only.
#pragma once

#if defined(__x86_64__) && defined(__SIZEOF_INT128__)
#define ZARN_INTEGER_EXTENDED 1

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "extended_bits.h"
#include "power_of_ten_table.h"

namespace zarn::integer_extended {

__extension__ typedef unsigned __int128 Uint128;

// significand × 2^exponent; the significand has its top bit set, or is 0 for
// the value zero.
struct Extended {
  std::uint64_t significand;
  std::int64_t exponent;  // a full word: a narrower field would go through memory when passed
};

inline Extended Normalized(std::uint64_t integer) {
  if (integer == 0) return {0, 0};
  const int shift = std::countl_zero(integer);
  return {integer << shift, -shift};
}

// Whether `kept` rounds up, ties to even, when the bits rounded away from it
// are `rest`, shifted up to the top of the word (so that its top bit is the
// half).
inline bool RoundsUp(std::uint64_t kept, std::uint64_t rest) {
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  // Bitwise, not short-circuit: as a branch, it would be a guess on the bits
  // of the data.
  return (rest > half) | ((rest == half) & ((kept & 1) != 0));
}

// The significand rounded to its top 64 − dropped bits, ties to even, for
// 0 < dropped ≤ 64; rounding up may reach 2^(64 − dropped).
inline std::uint64_t RoundedAway(std::uint64_t significand, int dropped) {
  // Kept bits in the high half, the dropped ones in the low half.
  const Uint128 wide = static_cast<Uint128>(significand) << (64 - dropped);
  const auto kept = static_cast<std::uint64_t>(wide >> 64);
  return kept + (RoundsUp(kept, static_cast<std::uint64_t>(wide)) ? 1 : 0);
}

// top × 2^exponent rounded to a 64-bit significand, ties to even, for a top
// with its top bit set: its high half is the significand and its low half the
// part rounded away.
inline Extended RoundedTop(Uint128 top, std::int64_t exponent) {
  auto significand = static_cast<std::uint64_t>(top >> 64);
  significand += RoundsUp(significand, static_cast<std::uint64_t>(top)) ? 1 : 0;
  if (significand == 0) return {std::uint64_t{1} << 63, exponent + 65};
  return {significand, exponent + 64};
}

// n × 2^exponent rounded to a 64-bit significand, ties to even; n is not 0.
inline Extended Rounded(Uint128 n, std::int64_t exponent) {
  const auto high = static_cast<std::uint64_t>(n >> 64);
  if (high == 0) {
    const Extended e = Normalized(static_cast<std::uint64_t>(n));
    return {e.significand, e.exponent + exponent};
  }
  const int shift = std::countl_zero(high);
  return RoundedTop(n << shift, exponent - shift);
}

inline Extended Product(Extended a, Extended b) {
  if (a.significand == 0) return a;
  // Of two significands with their top bits set, the product lies in
  // [2^126, 2^128): one shift by one place at most brings its top bit up.
  const Uint128 product = static_cast<Uint128>(a.significand) * b.significand;
  const bool topBitClear = (product >> 127) == 0;
  return RoundedTop(topBitClear ? product << 1 : product,
                    a.exponent + b.exponent - (topBitClear ? 1 : 0));
}

// The dividend of a / b for a nonzero a, shifted so that the quotient of its
// 128 bits by b's significand has exactly 64 bits; its high half stays below
// that significand.
struct Dividend {
  std::uint64_t high;
  std::uint64_t low;
  std::int64_t exponent;  // of the quotient's last place
};

inline Dividend DividendOf(Extended a, Extended b) {
  if (a.significand >= b.significand) {
    return {a.significand >> 1, a.significand << 63, a.exponent - b.exponent - 63};
  }
  return {a.significand, 0, a.exponent - b.exponent - 64};
}

// The quotient rounded by its remainder, ties to even.
inline Extended RoundedQuotient(std::uint64_t quotient, std::uint64_t remainder,
                                std::uint64_t divisor, std::int64_t exponent) {
  // No tie can occur: the divisor has fewer than 64 factors of two.
  quotient += remainder > divisor - remainder ? 1 : 0;
  if (quotient == 0) {
    return {std::uint64_t{1} << 63, exponent + 1};
  }
  return {quotient, exponent};
}

inline Extended Quotient(Extended a, Extended b) {
  if (a.significand == 0) return a;
  const Dividend n = DividendOf(a, b);
  std::uint64_t quotient;
  std::uint64_t remainder;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(n.low), "d"(n.high), "rm"(b.significand));
  return RoundedQuotient(quotient, remainder, b.significand, n.exponent);
}

// The reciprocal of a divisor with its top bit set, for division by
// multiplication: ⌊(2^128 − 1) / d⌋ − 2^64.
constexpr std::uint64_t ReciprocalOf(std::uint64_t divisor) {
  return static_cast<std::uint64_t>(~Uint128{0} / divisor - (Uint128{1} << 64));
}

// A power of ten of the scaling's tables (power_of_ten_table.h) as a factor
// in integers, with the reciprocal of its significand.
struct Factor {
  Extended value;
  std::uint64_t reciprocal;
};

// a / f rounded, ties to even: two multiplications and a correction (Möller
// and Granlund's division by an invariant integer), which wait less than the
// divide instruction.
inline Extended Quotient(Extended a, const Factor& f) {
  if (a.significand == 0) return a;
  const Dividend n = DividendOf(a, f.value);
  const std::uint64_t d = f.value.significand;
  const Uint128 estimate =
      static_cast<Uint128>(f.reciprocal) * n.high + ((static_cast<Uint128>(n.high) << 64) | n.low);
  std::uint64_t quotient = static_cast<std::uint64_t>(estimate >> 64) + 1;
  std::uint64_t remainder = n.low - quotient * d;
  const std::uint64_t tooLarge =
      remainder > static_cast<std::uint64_t>(estimate) ? ~std::uint64_t{0} : 0;
  quotient += tooLarge;
  remainder += d & tooLarge;
  if (remainder >= d) {
    ++quotient;
    remainder -= d;
  }
  return RoundedQuotient(quotient, remainder, d, n.exponent);
}

// ±value as the encoding of a normal extended number, or of a zero.
inline ExtendedBits BitsOf(bool negative, Extended value) {
  if (value.significand == 0) return {negative, 0, 0};
  return {negative, static_cast<int>(value.exponent + 63 + ExtendedExponentBias),
          value.significand};
}

// The factor of a positive normal long double, found at compile time by exact
// scaling by powers of two.
constexpr Factor FactorOf(long double x) {
  std::int64_t exponent = 0;
  for (; x >= 0x1p64L; exponent += 64) x *= 0x1p-64L;
  for (; x < 0x1p63L; --exponent) x *= 2.0L;
  for (; x >= 0x1p64L; ++exponent) x *= 0.5L;
  const auto significand = static_cast<std::uint64_t>(x);
  return {{significand, exponent}, ReciprocalOf(significand)};
}

template <std::size_t N>
constexpr std::array<Factor, N> FactorsOf(const long double (&powers)[N]) {
  std::array<Factor, N> factors{};
  for (std::size_t i = 0; i < N; ++i) factors[i] = FactorOf(powers[i]);
  return factors;
}

inline constexpr auto OnesFactors = FactorsOf(PowersOfTenOnes);
inline constexpr auto ThirtyTwosFactors = FactorsOf(PowersOfTenThirtyTwos);
inline constexpr auto FiveTwelvesFactors = FactorsOf(PowersOfTenFiveTwelves);

// ScaleByPowerOfTen(a, n) for |n| < 5120, with the same factors in the same
// order.
inline Extended Scaled(Extended a, int n) {
  if (n == 0 || a.significand == 0) return a;
  const unsigned m = n < 0 ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
  const unsigned ones = m % 32;
  const unsigned thirtyTwos = (m / 32) % 16;
  const unsigned fiveTwelves = m / 512;
  // A factor of 1 changes nothing.
  if (n > 0) {
    if (ones != 0) a = Product(a, OnesFactors[ones].value);
    if (thirtyTwos != 0) a = Product(a, ThirtyTwosFactors[thirtyTwos - 1].value);
    if (fiveTwelves != 0) a = Product(a, FiveTwelvesFactors[fiveTwelves - 1].value);
  } else {
    if (ones != 0) a = Quotient(a, OnesFactors[ones]);
    if (thirtyTwos != 0) a = Quotient(a, ThirtyTwosFactors[thirtyTwos - 1]);
    if (fiveTwelves != 0) a = Quotient(a, FiveTwelvesFactors[fiveTwelves - 1]);
  }
  return a;
}

// A nonnegative value below 2^63 rounded to the nearest integer, ties to even,
// as frndint rounds it.
inline std::uint64_t RoundedToInteger(Extended a) {
  if (a.significand == 0) return 0;
  if (a.exponent >= 0) return a.significand << a.exponent;
  if (a.exponent <= -65) return 0;  // below one half
  return RoundedAway(a.significand, -a.exponent);
}

}  // namespace zarn::integer_extended

#endif
