#include "arithmetic.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "integer_extended.h"
#include "math_fault.h"

namespace zarn {
namespace {

// Division by a zero of either sign, raised before anything is computed.
void CheckDivisor(double first, double second) {
  if (second == 0.0) {
    RaiseMathFault(first == 0.0 ? TMathFault::InvalidOperation : TMathFault::ZeroDivide);
  }
}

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

// A finite double as integer × 2^exponent, the integer below 2^53 and 0 for
// a zero.
struct DoubleParts {
  bool negative;
  std::uint64_t integer;
  int exponent;
};

DoubleParts PartsOf(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits & DoubleSign) != 0;
  const int biased = static_cast<int>((bits >> DoubleFractionBits) & 0x7FF);
  const std::uint64_t fraction = bits & DoubleFraction;
  if (biased == 0) return {negative, fraction, 1 - DoubleBias - DoubleFractionBits};
  return {negative, fraction | (DoubleFraction + 1), biased - DoubleBias - DoubleFractionBits};
}

// The magnitude of a double, exact in 64 bits.
[[gnu::always_inline]] inline ie::Extended MagnitudeOf(const DoubleParts& p) {
  const ie::Extended e = ie::Normalized(p.integer);
  return {e.significand, e.exponent + p.exponent};
}

// Inlined, as are the other two: passed by value, the parts would go
// through memory.
[[gnu::always_inline]] inline ExtendedBits Sum(DoubleParts a, DoubleParts b) {
  if (a.integer == 0 && b.integer == 0) return ie::BitsOf(a.negative && b.negative, {0, 0});
  if (b.integer == 0) return ie::BitsOf(a.negative, MagnitudeOf(a));
  if (a.integer == 0) return ie::BitsOf(b.negative, MagnitudeOf(b));
  if (a.exponent < b.exponent) std::swap(a, b);
  // Beyond 74 places b lies below a 2^-22 part of a's last place, a is normal,
  // and a is the rounded sum; within them the exact sum fits in 128 bits.
  const int places = a.exponent - b.exponent;
  if (places > 74) return ie::BitsOf(a.negative, MagnitudeOf(a));
  const ie::Uint128 aligned = static_cast<ie::Uint128>(a.integer) << places;
  if (a.negative == b.negative) {
    return ie::BitsOf(a.negative, ie::Rounded(aligned + b.integer, b.exponent));
  }
  if (aligned == b.integer) return ie::BitsOf(false, {0, 0});  // x − x is +0
  if (aligned > b.integer)
    return ie::BitsOf(a.negative, ie::Rounded(aligned - b.integer, b.exponent));
  return ie::BitsOf(b.negative, ie::Rounded(b.integer - aligned, b.exponent));
}

[[gnu::always_inline]] inline ExtendedBits Product(const DoubleParts& a, const DoubleParts& b) {
  const bool negative = a.negative != b.negative;
  if (a.integer == 0 || b.integer == 0) return ie::BitsOf(negative, {0, 0});
  return ie::BitsOf(negative, ie::Rounded(static_cast<ie::Uint128>(a.integer) * b.integer,
                                          a.exponent + b.exponent));
}

[[gnu::always_inline]] inline ExtendedBits Quotient(const DoubleParts& a, const DoubleParts& b) {
  const bool negative = a.negative != b.negative;
  if (a.integer == 0) return ie::BitsOf(negative, {0, 0});
  return ie::BitsOf(negative, ie::Quotient(MagnitudeOf(a), MagnitudeOf(b)));
}

double RoundedToDouble(ExtendedBits e) {
  const std::uint64_t sign = e.negative ? DoubleSign : 0;
  const int exponent = e.biasedExponent - ExtendedExponentBias;  // of the integer bit
  if (exponent >= 1 - DoubleBias) {
    // 53 of the 64 bits stay, the integer bit among them; rounding up may
    // carry into the next binade, which the exponent field takes as one more.
    const std::uint64_t kept = ie::RoundedAway(e.significand, 11);
    const auto biased = static_cast<std::uint64_t>(exponent + DoubleBias - 1);
    return std::bit_cast<double>(sign | ((biased << DoubleFractionBits) + kept));
  }
  // A subnormal double: its last place is 2^-1074, so more bits go; far
  // enough below (an extended subnormal included) all of them, below half of
  // that place. Rounding up to 2^52 reads as 2^-1022.
  const int dropped = 11 + (1 - DoubleBias - exponent);
  if (dropped > 64) return std::bit_cast<double>(sign);
  return std::bit_cast<double>(sign | ie::RoundedAway(e.significand, dropped));
}

}  // namespace

double RoundOperand(ExtendedBits value) {
  // 2^1024 − 2^970: halfway between the largest double and 2^1024, the
  // smallest magnitude that rounds out of the double range.
  constexpr int OverflowExponent = ExtendedExponentBias + 1023;
  constexpr std::uint64_t OverflowSignificand = ~std::uint64_t{0} << 10;
  if (value.biasedExponent > OverflowExponent ||
      (value.biasedExponent == OverflowExponent && value.significand >= OverflowSignificand)) {
    RaiseMathFault(TMathFault::Overflow);
  }
  return RoundedToDouble(value);
}

template <TCalcOperation operation>
ExtendedBits ComputeExtended(double first, double second) {
  const DoubleParts a = PartsOf(first);
  DoubleParts b = PartsOf(second);
  if constexpr (operation == TCalcOperation::Somar) {
    return Sum(a, b);
  } else if constexpr (operation == TCalcOperation::Subtrair) {
    b.negative = !b.negative;
    return Sum(a, b);
  } else if constexpr (operation == TCalcOperation::Multiplicar) {
    return Product(a, b);
  } else {
    CheckDivisor(first, second);
    return Quotient(a, b);
  }
}

template ExtendedBits ComputeExtended<TCalcOperation::Somar>(double, double);
template ExtendedBits ComputeExtended<TCalcOperation::Subtrair>(double, double);
template ExtendedBits ComputeExtended<TCalcOperation::Multiplicar>(double, double);
template ExtendedBits ComputeExtended<TCalcOperation::Dividir>(double, double);

ExtendedBits ComputeExtended(double first, TCalcOperation operation, double second) {
  switch (operation) {
    case TCalcOperation::Somar:
      return ComputeExtended<TCalcOperation::Somar>(first, second);
    case TCalcOperation::Subtrair:
      return ComputeExtended<TCalcOperation::Subtrair>(first, second);
    case TCalcOperation::Multiplicar:
      return ComputeExtended<TCalcOperation::Multiplicar>(first, second);
    case TCalcOperation::Dividir:
      return ComputeExtended<TCalcOperation::Dividir>(first, second);
  }
  RaiseMathFault(TMathFault::InvalidOperation);
}

}  // namespace zarn
