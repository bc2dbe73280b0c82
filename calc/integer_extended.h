// The extended arithmetic of both conversions carried out in integers: each
// product and quotient rounded to a 64-bit significand, ties to even, exactly
// as the x87 unit rounds it under either of the calculator's control words.
// The results are bit for bit the unit's as long as no step overflows or
// leaves the normal range; the callers keep within that. No flag is raised,
// nothing allocates, and no control word is loaded. The steps "on the grid" below also
// take results beyond the normal range: rounded once to the subnormals, or
// past the largest finite value (overflow).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "extended_bits.h"
#include "power_of_ten_table.h"
#include "wide_division.h"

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
constexpr bool RoundsUp(std::uint64_t kept, std::uint64_t rest) {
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
constexpr Extended RoundedTop(Uint128 top, std::int64_t exponent) {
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

// n doubled when `doubled` is 1, kept when it is 0, without a branch: the
// callers' choice is as good as random.
inline Uint128 DoubledIf(Uint128 n, std::uint64_t doubled) {
  const std::uint64_t mask = std::uint64_t{0} - doubled;
  const Uint128 added = static_cast<Uint128>(static_cast<std::uint64_t>(n >> 64) & mask) << 64 |
                        (static_cast<std::uint64_t>(n) & mask);
  return n + added;
}

constexpr Extended Product(Extended a, Extended b) {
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
  // Without a branch: which significand is larger is as good as random.
  const unsigned shift = a.significand >= b.significand ? 1 : 0;
  const std::uint64_t lowMask = std::uint64_t{0} - shift;
  return {a.significand >> shift, (a.significand << 63) & lowMask,
          a.exponent - b.exponent - 64 + shift};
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
  const QuotientAndRemainder q = DivideWide(n.high, n.low, b.significand);
  return RoundedQuotient(q.quotient, q.remainder, b.significand, n.exponent);
}

// The reciprocal of a divisor d with its top bit set, for division by
// multiplication: ⌊(2^191 − 1) / d⌋, below 2^128 as d ≥ 2^63. Worked out in
// two long-division steps of 64 bits each.
constexpr Uint128 ReciprocalOf(std::uint64_t d) {
  constexpr Uint128 high = (Uint128{1} << 127) - 1;  // 2^191 − 1 is high × 2^64 + 2^64 − 1
  const Uint128 rest = (high % d) << 64 | ~std::uint64_t{0};
  return (high / d) << 64 | rest / d;
}

// A power of ten of the scaling's tables (power_of_ten_table.h) as a factor
// in integers, with the reciprocal of its significand.
struct Factor {
  Extended value;
  Uint128 reciprocal;
};

// The quotient of a by a factor's significand d to 128 bits (the 64 of the
// significand and 64 below them), from the product with the reciprocal R:
// a little below the exact quotient X = a × 2^191 / d / 2^k, with k = 64 for
// a ≥ d and 63 for a < d, so that X lies in [2^127, 2^128). The bound:
// 0 < 2^191 / d − R < 1 + 1/d, so a × R falls short of a × 2^191 / d by less
// than a × (1 + 2^-63) < 2^64 + 2, and P = ⌊a × R / 2^64⌋ by less than 1 more.
// The estimate is P for k = 64, short of X by less than 1 + 2^-63 + 1 < 3,
// and 2P for k = 63, short by less than twice that: X − 5 < estimate < X.
struct QuotientEstimate {
  Uint128 estimate;
  std::int64_t exponent;  // of the estimate's last place
};

inline constexpr std::uint64_t QuotientEstimateError = 5;

// ⌊a × m / 2^64⌋ for a 128-bit m, which stays below 2^128: the two 64-bit
// products side by side.
inline Uint128 HighProduct(std::uint64_t a, Uint128 m) {
  const auto low = static_cast<std::uint64_t>(m);
  const auto high = static_cast<std::uint64_t>(m >> 64);
  const Uint128 lowProduct = static_cast<Uint128>(a) * low;
  return static_cast<Uint128>(a) * high + (lowProduct >> 64);
}

inline QuotientEstimate QuotientEstimateOf(Extended a, const Factor& f) {
  const Uint128 p = HighProduct(a.significand, f.reciprocal);
  const std::uint64_t below = a.significand < f.value.significand ? 1 : 0;
  return {DoubledIf(p, below),
          a.exponent - f.value.exponent - 127 - static_cast<std::int64_t>(below)};
}

// Whether an estimate whose part below the place it is rounded at is `rest`
// might round otherwise than the exact quotient above it: a half of that
// place (`half`) may lie between the two. Elsewhere it rounds as the exact
// quotient does, and, as a tie is a half, it is no tie.
template <typename Word>
bool NearAHalf(Word rest, Word half) {
  return half - rest < QuotientEstimateError;
}

// The plain quotient, for the estimates that cannot decide; out of line, as
// they are rare.
[[gnu::noinline]] inline Extended QuotientOutOfLine(Extended a, Extended b) {
  return Quotient(a, b);
}

// a / f rounded, ties to even: equal to Quotient(a, f.value). Always in line:
// the compiler keeps it out of line in the scaling otherwise, and the call
// costs as much as the division.
[[gnu::always_inline]] inline Extended Quotient(Extended a, const Factor& f) {
  if (a.significand == 0) [[unlikely]]
    return a;
  const QuotientEstimate q = QuotientEstimateOf(a, f);
  const auto rest = static_cast<std::uint64_t>(q.estimate);
  if (NearAHalf(rest, std::uint64_t{1} << 63)) [[unlikely]]
    return QuotientOutOfLine(a, f.value);
  // Away from a half the estimate rounds as X does. It lies below 2^127 only
  // for a = d, where X is 2^127, and then rounds up to it.
  return RoundedTop(q.estimate, q.exponent);
}

// ±value as the encoding of a normal extended number, or of a zero.
inline ExtendedBits BitsOf(bool negative, Extended value) {
  if (value.significand == 0) return {negative, 0, 0};
  return {negative, static_cast<int>(value.exponent + 63 + ExtendedExponentBias),
          value.significand};
}

constexpr Factor FactorOf(PowerOfTen power) {
  return {{power.significand, power.exponent}, ReciprocalOf(power.significand)};
}

template <std::size_t N>
constexpr std::array<Factor, N> FactorsOf(const PowerOfTen (&powers)[N]) {
  std::array<Factor, N> factors{};
  for (std::size_t i = 0; i < N; ++i) factors[i] = FactorOf(powers[i]);
  return factors;
}

inline constexpr auto OnesFactors = FactorsOf(PowersOfTenOnes);
inline constexpr auto ThirtyTwosFactors = FactorsOf(PowersOfTenThirtyTwos);
inline constexpr auto FiveTwelvesFactors = FactorsOf(PowersOfTenFiveTwelves);

// |n| for |n| < 5120 as the powers of ten of the three tables whose product
// it is: 10^ones × 10^(32 × thirtyTwos) × 10^(512 × fiveTwelves).
struct ScaleParts {
  unsigned ones;
  unsigned thirtyTwos;
  unsigned fiveTwelves;
};

inline ScaleParts PartsOf(int n) {
  const unsigned m = n < 0 ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
  return {m % 32, (m / 32) % 16, m / 512};
}

// A product or a quotient by a power of ten of the tables as one and the same
// multiplication, so that the direction of the scaling picks a table entry
// and takes no branch: the estimate ⌊a × M / 2^64⌋ of a's significand a by a
// 128-bit M, doubled when a lies below `doublingBelow`, has its top bit set.
// For a product, M is the factor's significand d × 2^64, the estimate is the
// exact product, and it is doubled below ⌈2^127 / d⌉; for a quotient, M is
// d's reciprocal and the estimate that of QuotientEstimateOf.
struct ScalingStep {
  Uint128 multiplier;
  std::uint64_t doublingBelow;
  std::int64_t exponent;  // added to a's, of the undoubled estimate's last place
  Extended factor;
  bool divides;
};

constexpr ScalingStep ProductStep(PowerOfTen power) {
  const Uint128 d = power.significand;
  // The factor 1 (d = 2^63) would double below 2^64; the tables skip it.
  return {d << 64,
          static_cast<std::uint64_t>(((Uint128{1} << 127) + d - 1) / d),
          power.exponent,
          {power.significand, power.exponent},
          false};
}

constexpr ScalingStep QuotientStep(PowerOfTen power) {
  return {ReciprocalOf(power.significand),
          power.significand,
          -power.exponent - 127,
          {power.significand, power.exponent},
          true};
}

// The steps by a table's powers from its entry `First` on (the ones table's
// first power is 1, which the scaling skips), each power's product [0] beside
// its quotient [1]: a step's address then takes no multiplication by the
// table's length.
template <std::size_t First, std::size_t N>
constexpr std::array<std::array<ScalingStep, 2>, N - First> StepsOf(const PowerOfTen (&powers)[N]) {
  std::array<std::array<ScalingStep, 2>, N - First> steps{};
  for (std::size_t i = First; i < N; ++i) {
    steps[i - First] = {ProductStep(powers[i]), QuotientStep(powers[i])};
  }
  return steps;
}

inline constexpr auto OnesSteps = StepsOf<1>(PowersOfTenOnes);
inline constexpr auto ThirtyTwosSteps = StepsOf<0>(PowersOfTenThirtyTwos);
inline constexpr auto FiveTwelvesSteps = StepsOf<0>(PowersOfTenFiveTwelves);

// The plain product or quotient, for the estimates that cannot decide; out of
// line, as they are rare.
[[gnu::noinline]] inline Extended StepOutOfLine(Extended a, const ScalingStep& step) {
  return step.divides ? Quotient(a, step.factor) : Product(a, step.factor);
}

// a × or / the step's factor, for a nonzero a: equal to Product or Quotient.
[[gnu::always_inline]] inline Extended Stepped(Extended a, const ScalingStep& step) {
  const Uint128 p = HighProduct(a.significand, step.multiplier);
  const std::uint64_t below = a.significand < step.doublingBelow ? 1 : 0;
  const Uint128 estimate = DoubledIf(p, below);
  // Near a half a quotient's estimate may round otherwise than the exact
  // quotient, and the plain step decides; a product's estimate is exact, and
  // the plain product rounds it alike.
  if (NearAHalf(static_cast<std::uint64_t>(estimate), std::uint64_t{1} << 63)) [[unlikely]] {
    return StepOutOfLine(a, step);
  }
  return RoundedTop(estimate, a.exponent + step.exponent - static_cast<std::int64_t>(below));
}

// ScaleByPowerOfTen(a, n) for |n| < 5120 where no step leaves the normal
// range: the factors of ScaledOnGrid in the same order. Always in line: in
// the operand conversion, which most texts with an exponent reach, the call
// and the registers it saves cost about half a step.
[[gnu::always_inline]] inline Extended Scaled(Extended a, int n) {
  // A scale of 0 has no parts and takes no step.
  if (a.significand == 0) return a;
  const unsigned down = n < 0 ? 1 : 0;
  const ScaleParts parts = PartsOf(n);
  if (parts.ones != 0) a = Stepped(a, OnesSteps[parts.ones - 1][down]);
  if (parts.thirtyTwos != 0) a = Stepped(a, ThirtyTwosSteps[parts.thirtyTwos - 1][down]);
  if (parts.fiveTwelves != 0) a = Stepped(a, FiveTwelvesSteps[parts.fiveTwelves - 1][down]);
  return a;
}

// ---------------------------------------------------------------------------
// The extended grid beyond the normal range. A value on it is kept as an
// Extended too: a subnormal one normalized, its exponent below
// MinNormalExponent; one that overflowed with its exponent above
// MaxNormalExponent, standing for infinity.

// The exponents of the last place of the normal numbers; the subnormals share
// the last place of the smallest of them.
inline constexpr std::int64_t MinNormalExponent = 1 - ExtendedExponentBias - 63;
inline constexpr std::int64_t MaxNormalExponent = 0x7FFE - ExtendedExponentBias - 63;

inline bool Overflowed(Extended a) { return a.exponent > MaxNormalExponent; }

// (top + a part of its last place when `inexact`) × 2^exponent, top's bit
// 127 set, rounded once to the grid, ties to even.
inline Extended OnGrid(Uint128 top, bool inexact, std::int64_t exponent) {
  constexpr Uint128 half = Uint128{1} << 127;
  if (exponent + 64 >= MinNormalExponent) {
    auto significand = static_cast<std::uint64_t>(top >> 64);
    const auto rest = static_cast<std::uint64_t>(top);
    constexpr std::uint64_t restHalf = std::uint64_t{1} << 63;
    const bool up = rest > restHalf || (rest == restHalf && (inexact || (significand & 1) != 0));
    if (up && ++significand == 0) return {std::uint64_t{1} << 63, exponent + 65};
    return {significand, exponent + 64};
  }
  // Below the normal range: the last place is 2^MinNormalExponent, and more
  // than 64 bits go. Beyond 128 the whole value lies below half of it.
  const std::int64_t dropped = MinNormalExponent - exponent;
  if (dropped > 128) return {0, 0};
  const Uint128 kept = dropped == 128 ? 0 : top >> dropped;
  const Uint128 rest = dropped == 128 ? top : top << (128 - dropped);
  const bool up = rest > half || (rest == half && (inexact || (kept & 1) != 0));
  const Extended e = Normalized(static_cast<std::uint64_t>(kept + (up ? 1 : 0)));
  return {e.significand, e.exponent + MinNormalExponent};
}

inline Extended ProductOnGrid(Extended a, Extended b) {
  if (a.significand == 0) return a;
  const Uint128 product = static_cast<Uint128>(a.significand) * b.significand;
  const bool topBitClear = (product >> 127) == 0;
  return OnGrid(topBitClear ? product << 1 : product, false,
                a.exponent + b.exponent - (topBitClear ? 1 : 0));
}

// a / b rounded once to the grid, through the wide division.
inline Extended QuotientOnGrid(Extended a, Extended b) {
  if (a.significand == 0) return a;
  const Dividend n = DividendOf(a, b);
  const QuotientAndRemainder q = DivideWide(n.high, n.low, b.significand);
  if (n.exponent >= MinNormalExponent) {
    return RoundedQuotient(q.quotient, q.remainder, b.significand, n.exponent);
  }
  return OnGrid(static_cast<Uint128>(q.quotient) << 64, q.remainder != 0, n.exponent - 64);
}

[[gnu::noinline]] inline Extended QuotientOnGridOutOfLine(Extended a, Extended b) {
  return QuotientOnGrid(a, b);
}

// QuotientOnGrid(a, f.value) from the estimate where it decides. Always in
// line, as Quotient.
[[gnu::always_inline]] inline Extended QuotientOnGrid(Extended a, const Factor& f) {
  if (a.significand == 0) return a;
  const QuotientEstimate q = QuotientEstimateOf(a, f);
  const auto high = static_cast<std::uint64_t>(q.estimate >> 64);
  const auto low = static_cast<std::uint64_t>(q.estimate);
  // The bits of the high word that go to the subnormal grid's place: none in
  // the normal range, all beyond 64, where the exact quotient lies below
  // half the smallest subnormal too.
  const std::int64_t dropped = MinNormalExponent - 64 - q.exponent;
  if (dropped <= 0) {
    if (NearAHalf(low, std::uint64_t{1} << 63)) [[unlikely]] {
      return QuotientOnGridOutOfLine(a, f.value);
    }
    return RoundedTop(q.estimate, q.exponent);
  }
  if (dropped > 64) return {0, 0};
  const std::uint64_t halfHigh = std::uint64_t{1} << (dropped - 1);
  const std::uint64_t restHigh = high & (~std::uint64_t{0} >> (64 - dropped));
  if (NearAHalf(static_cast<Uint128>(restHigh) << 64 | low, static_cast<Uint128>(halfHigh) << 64))
      [[unlikely]] {
    return QuotientOnGridOutOfLine(a, f.value);
  }
  // No tie: the last bit that goes decides.
  const std::uint64_t kept = high >> (dropped - 1);
  const Extended e = Normalized((kept >> 1) + (kept & 1));
  return {e.significand, e.exponent + MinNormalExponent};
}

// Scaled for every a and every 0 < |n| < 5120, each step rounded once to the
// grid. Past the largest finite value a step overflows, and the result stays
// Overflowed, as infinity times a factor stays infinity.
inline Extended ScaledOnGrid(Extended a, int n) {
  if (n == 0 || a.significand == 0) return a;
  const ScaleParts parts = PartsOf(n);
  // A factor of 1 changes nothing.
  if (n > 0) {
    if (parts.ones != 0) a = ProductOnGrid(a, OnesFactors[parts.ones].value);
    if (parts.thirtyTwos != 0) a = ProductOnGrid(a, ThirtyTwosFactors[parts.thirtyTwos - 1].value);
    if (parts.fiveTwelves != 0) {
      a = ProductOnGrid(a, FiveTwelvesFactors[parts.fiveTwelves - 1].value);
    }
  } else {
    if (parts.ones != 0) a = QuotientOnGrid(a, OnesFactors[parts.ones]);
    if (parts.thirtyTwos != 0) a = QuotientOnGrid(a, ThirtyTwosFactors[parts.thirtyTwos - 1]);
    if (parts.fiveTwelves != 0) a = QuotientOnGrid(a, FiveTwelvesFactors[parts.fiveTwelves - 1]);
  }
  return a;
}

// ±value on the grid as its encoding: normal, subnormal, zero or infinity.
inline ExtendedBits EncodingOf(bool negative, Extended value) {
  if (value.significand == 0) return {negative, 0, 0};
  if (Overflowed(value)) return {negative, ExtendedMaxBiasedExponent, std::uint64_t{1} << 63};
  if (value.exponent < MinNormalExponent) {
    return {negative, 0, value.significand >> (MinNormalExponent - value.exponent)};
  }
  return {negative, static_cast<int>(value.exponent + 63 + ExtendedExponentBias),
          value.significand};
}

// The value of a finite encoding with a significand that a normal or
// subnormal number may have (pseudo-denormals read as the x87 unit reads
// them), normalized.
inline Extended ValueOf(ExtendedBits bits) {
  if (bits.biasedExponent == 0) {
    const Extended e = Normalized(bits.significand);
    return {e.significand, e.exponent + MinNormalExponent};
  }
  return {bits.significand, bits.biasedExponent - ExtendedExponentBias - 63};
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
