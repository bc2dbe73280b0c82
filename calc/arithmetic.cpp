#include "arithmetic.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "integer_extended.h"
#include "math_fault.h"

namespace zarn {
namespace {

// Both steps in integers (integer_extended.h), so that a successful
// calculation raises no flag at all: on this unit clearing a raised flag
// costs more than the whole calculation, and the next operand conversion
// would have to clear it. The x87 unit itself gives the same results bit for
// bit (tests/arithmetic_check).
namespace ie = integer_extended;

constexpr int DoubleBias = 1023;
constexpr int DoubleFractionBits = 52;
constexpr std::uint64_t DoubleFraction = (std::uint64_t{1} << DoubleFractionBits) - 1;
constexpr std::uint64_t DoubleSign = std::uint64_t{1} << 63;

constexpr int SubnormalExponent = 1 - DoubleBias - DoubleFractionBits;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << DoubleFractionBits;
constexpr int SignificandShift = 63 - DoubleFractionBits;  // integer bit to bit 63

// A finite double as integer × 2^exponent, the integer in [2^52, 2^53), a
// subnormal's too (with an exponent below SubnormalExponent), or 0 for a
// zero. Normalized, so that a quotient needs no count of its leading zeros.
struct DoubleParts {
  bool negative;
  std::uint64_t integer;
  int exponent;
};

// The parts of a subnormal double's integer, or of a zero, below 2^52 and on
// the scale of the smallest normal double.
DoubleParts SubnormalParts(bool negative, std::uint64_t integer) {
  if (integer == 0) return {negative, 0, SubnormalExponent};
  const int shift = std::countl_zero(integer) - SignificandShift;
  return {negative, integer << shift, SubnormalExponent - shift};
}

// The magnitude of a nonzero double, exact in 64 bits.
[[gnu::always_inline]] inline ie::Extended MagnitudeOf(const DoubleParts& p) {
  return {p.integer << SignificandShift, p.exponent - SignificandShift};
}

// a + b for nonzero a and b with a's exponent `places` above b's, exactly in
// a Word, rounded once (in one word the high half is known to be zero, and
// the rounding is only the normalization).
template <typename Word>
[[gnu::always_inline]] inline ExtendedBits AlignedSum(const DoubleParts& a, const DoubleParts& b,
                                                      int places) {
  const Word aligned = static_cast<Word>(a.integer) << places;
  if (a.negative == b.negative)
    return ie::BitsOf(a.negative, ie::Rounded(aligned + b.integer, b.exponent));
  if (aligned == b.integer) return ie::BitsOf(false, {0, 0});  // x − x is +0
  if (aligned > b.integer)
    return ie::BitsOf(a.negative, ie::Rounded(aligned - b.integer, b.exponent));
  return ie::BitsOf(b.negative, ie::Rounded(b.integer - aligned, b.exponent));
}

// Inlined, as are the other two: passed by value, the parts would go
// through memory.
[[gnu::always_inline]] inline ExtendedBits Sum(DoubleParts a, DoubleParts b) {
  if (a.integer == 0 && b.integer == 0) return ie::BitsOf(a.negative && b.negative, {0, 0});
  if (b.integer == 0) return ie::BitsOf(a.negative, MagnitudeOf(a));
  if (a.integer == 0) return ie::BitsOf(b.negative, MagnitudeOf(b));
  if (a.exponent < b.exponent) std::swap(a, b);
  // Within 10 places a's integer, below 2^53, stays below 2^63 once aligned,
  // and the sum below 2^64: one word holds it, and it needs no rounding. The
  // operands of everyday sums lie that close.
  const int places = a.exponent - b.exponent;
  if (places <= 10) return AlignedSum<std::uint64_t>(a, b, places);
  // Beyond 74 places b lies below a 2^-22 part of a's last place, a is normal,
  // and a is the rounded sum; within them the exact sum fits in 128 bits.
  if (places > 74) return ie::BitsOf(a.negative, MagnitudeOf(a));
  return AlignedSum<ie::Uint128>(a, b, places);
}

[[gnu::always_inline]] inline ExtendedBits Product(const DoubleParts& a, const DoubleParts& b) {
  const bool negative = a.negative != b.negative;
  if (a.integer == 0 || b.integer == 0) return ie::BitsOf(negative, {0, 0});
  // Both magnitudes have their top bits set: the product needs no count of
  // its leading zeros.
  return ie::BitsOf(negative, ie::Product(MagnitudeOf(a), MagnitudeOf(b)));
}

[[gnu::always_inline]] inline ExtendedBits Quotient(const DoubleParts& a, const DoubleParts& b) {
  const bool negative = a.negative != b.negative;
  if (a.integer == 0) return ie::BitsOf(negative, {0, 0});
  return ie::BitsOf(negative, ie::Quotient(MagnitudeOf(a), MagnitudeOf(b)));
}

// RoundedParts below the normal range of double: its last place is
// 2^-1074, so more bits go; far enough below (an extended subnormal
// included) all of them, below half of that place. Rounding up to 2^52 is
// 2^-1022, the smallest normal double. Out of line, as it is rare.
[[gnu::noinline]] DoubleParts SubnormalRoundedParts(ExtendedBits e) {
  const int dropped = 11 + (1 - DoubleBias - (e.biasedExponent - ExtendedExponentBias));
  if (dropped > 64) return {e.negative, 0, SubnormalExponent};
  return SubnormalParts(e.negative, ie::RoundedAway(e.significand, dropped));
}

// The double nearest to an extended value of the double range, as its
// parts: 53 of the 64 bits stay, or fewer below the normal range, rounded to
// nearest, ties to even. In line, as the parts would go through memory.
[[gnu::always_inline]] inline DoubleParts RoundedParts(ExtendedBits e) {
  const int exponent = e.biasedExponent - ExtendedExponentBias;  // of the integer bit
  if (exponent >= 1 - DoubleBias) {
    // Just under half of the last place kept, or the half itself when that
    // place is odd, carries into it exactly when the bits dropped round up.
    // Only a significand that rounds up to 2^64 carries out of the word.
    constexpr int dropped = SignificandShift;
    const std::uint64_t significand = e.significand;
    const std::uint64_t halfOrLess =
        (std::uint64_t{1} << (dropped - 1)) - 1 + ((significand >> dropped) & 1);
    const std::uint64_t sum = significand + halfOrLess;
    if (sum < significand) [[unlikely]]
      return {e.negative, IntegerBit, exponent - DoubleFractionBits + 1};
    return {e.negative, sum >> dropped, exponent - DoubleFractionBits};
  }
  return SubnormalRoundedParts(e);
}

// The double of the parts that RoundedParts gives.
double DoubleOf(const DoubleParts& p) {
  const std::uint64_t sign = p.negative ? DoubleSign : 0;
  if (p.exponent < SubnormalExponent) {
    return std::bit_cast<double>(sign | p.integer >> (SubnormalExponent - p.exponent));
  }
  if (p.integer == 0) return std::bit_cast<double>(sign);
  const int biased = p.exponent + DoubleBias + DoubleFractionBits;  // 1 to 2046
  return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(biased) << DoubleFractionBits) |
                               (p.integer & DoubleFraction));
}

// A double as the extended number of the same value, which holds it exactly.
ExtendedBits Widened(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits & DoubleSign) != 0;
  const int biased = static_cast<int>((bits >> DoubleFractionBits) & 0x7FF);
  const std::uint64_t fraction = bits & DoubleFraction;
  // integer × 2^exponent; a subnormal has the exponent of the smallest normal.
  const std::uint64_t integer = biased == 0 ? fraction : fraction | IntegerBit;
  const int exponent = (biased == 0 ? 1 : biased) - DoubleBias - DoubleFractionBits;
  const ie::Extended e = ie::Normalized(integer);
  return ie::BitsOf(negative, {e.significand, e.exponent + exponent});
}

// first op second on the parts of the two doubles.
template <TCalcOperation operation>
[[gnu::always_inline]] inline ExtendedBits Computed(const DoubleParts& a, DoubleParts b) {
  if constexpr (operation == TCalcOperation::Somar) {
    return Sum(a, b);
  } else if constexpr (operation == TCalcOperation::Subtrair) {
    b.negative = !b.negative;
    return Sum(a, b);
  } else if constexpr (operation == TCalcOperation::Multiplicar) {
    return Product(a, b);
  } else {
    // Division by a zero of either sign, raised before anything is computed.
    if (b.integer == 0) {
      RaiseMathFault(a.integer == 0 ? TMathFault::InvalidOperation : TMathFault::ZeroDivide);
    }
    return Quotient(a, b);
  }
}

}  // namespace

double RoundOperand(ExtendedBits value) {
  CheckOperandRange(value);
  return DoubleOf(RoundedParts(value));
}

template <TCalcOperation operation>
ExtendedBits ComputeOnRoundedOperands(ExtendedBits first, ExtendedBits second) {
  return Computed<operation>(RoundedParts(first), RoundedParts(second));
}

template ExtendedBits ComputeOnRoundedOperands<TCalcOperation::Somar>(ExtendedBits, ExtendedBits);
template ExtendedBits ComputeOnRoundedOperands<TCalcOperation::Subtrair>(ExtendedBits,
                                                                         ExtendedBits);
template ExtendedBits ComputeOnRoundedOperands<TCalcOperation::Multiplicar>(ExtendedBits,
                                                                            ExtendedBits);
template ExtendedBits ComputeOnRoundedOperands<TCalcOperation::Dividir>(ExtendedBits, ExtendedBits);

ExtendedBits ComputeOnRoundedOperands(ExtendedBits first, TCalcOperation operation,
                                      ExtendedBits second) {
  switch (operation) {
    case TCalcOperation::Somar:
      return ComputeOnRoundedOperands<TCalcOperation::Somar>(first, second);
    case TCalcOperation::Subtrair:
      return ComputeOnRoundedOperands<TCalcOperation::Subtrair>(first, second);
    case TCalcOperation::Multiplicar:
      return ComputeOnRoundedOperands<TCalcOperation::Multiplicar>(first, second);
    case TCalcOperation::Dividir:
      return ComputeOnRoundedOperands<TCalcOperation::Dividir>(first, second);
  }
  RaiseMathFault(TMathFault::InvalidOperation);
}

ExtendedBits ComputeExtended(double first, TCalcOperation operation, double second) {
  // A double's extended value is in range, and rounds back to the double.
  return ComputeOnRoundedOperands(Widened(first), operation, Widened(second));
}

}  // namespace zarn
