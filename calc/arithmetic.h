// The arithmetic between the two conversions: operands are doubles, results
// stay extended. Both compute in integers, rounding as the x87 unit does
// under CalcControlWord, and detect their faults by comparison before the
// operation: they load no control word and raise no flag.
#pragma once

#include <cstdint>

#include "calc_operation.h"
#include "extended_bits.h"
#include "math_fault.h"

namespace zarn {

// Rounds an operand to the nearest double, ties to even, with gradual
// underflow (a tiny value becomes subnormal or a zero of its sign, silently).
// Raises EOverflow through RaiseMathFault when the magnitude would round to
// 2^1024 or beyond, that is when it is at least 2^1024 − 2^970.
//
//   1.7976931348623158E308 -> the largest double     1.8E308 -> EOverflow
//   -1E-400 -> -0                                    2.5E-324 -> 2^-1074
double RoundOperand(ExtendedBits value);

// RoundOperand's fault alone: raises EOverflow exactly where RoundOperand
// would, and nothing else. In line, as a command runs it between the two
// conversions.
inline void CheckOperandRange(ExtendedBits value) {
  // 2^1024 − 2^970: halfway between the largest double and 2^1024, the
  // smallest magnitude that rounds out of the double range.
  constexpr int overflowExponent = ExtendedExponentBias + 1023;
  constexpr std::uint64_t overflowSignificand = ~std::uint64_t{0} << 10;
  if (value.biasedExponent > overflowExponent ||
      (value.biasedExponent == overflowExponent && value.significand >= overflowSignificand)) {
    RaiseMathFault(TMathFault::Overflow);
  }
}

// first op second, widened exactly to extended and rounded once to a 64-bit
// significand, ties to even; never narrowed to a double (1E308 × 10 is
// 1E309). Division by a zero of either sign raises EZeroDivide, or
// EInvalidOp when first is a zero too, through RaiseMathFault; nothing else
// can fault.
ExtendedBits ComputeExtended(double first, TCalcOperation operation, double second);

// ComputeExtended(RoundOperand(first), operation, RoundOperand(second)), bit
// for bit and fault for fault, for two values that have passed
// CheckOperandRange: each is rounded straight to the parts that the
// arithmetic works on, with no double put together and taken apart between.
// The operation is fixed where it is called: a caller that has just chosen
// it does not branch on it once more.
template <TCalcOperation operation>
ExtendedBits ComputeOnRoundedOperands(ExtendedBits first, ExtendedBits second);

extern template ExtendedBits ComputeOnRoundedOperands<TCalcOperation::Somar>(ExtendedBits,
                                                                             ExtendedBits);
extern template ExtendedBits ComputeOnRoundedOperands<TCalcOperation::Subtrair>(ExtendedBits,
                                                                                ExtendedBits);
extern template ExtendedBits ComputeOnRoundedOperands<TCalcOperation::Multiplicar>(ExtendedBits,
                                                                                   ExtendedBits);
extern template ExtendedBits ComputeOnRoundedOperands<TCalcOperation::Dividir>(ExtendedBits,
                                                                               ExtendedBits);

// ComputeOnRoundedOperands for an operation chosen at run time.
ExtendedBits ComputeOnRoundedOperands(ExtendedBits first, TCalcOperation operation,
                                      ExtendedBits second);

}  // namespace zarn
