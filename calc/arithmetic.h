// The arithmetic between the two conversions: operands are doubles, results
// stay extended. Both compute in integers, rounding as the x87 unit does
// under CalcControlWord, and detect their faults by comparison before the
// operation: they load no control word and raise no flag.
#pragma once

#include "calc_operation.h"
#include "extended_bits.h"

namespace zarn {

// Rounds an operand to the nearest double, ties to even, with gradual
// underflow (a tiny value becomes subnormal or a zero of its sign, silently).
// Raises EOverflow through RaiseMathFault when the magnitude would round to
// 2^1024 or beyond, that is when it is at least 2^1024 − 2^970.
//
//   1.7976931348623158E308 -> the largest double     1.8E308 -> EOverflow
//   -1E-400 -> -0                                    2.5E-324 -> 2^-1074
double RoundOperand(ExtendedBits value);

// first op second, widened exactly to extended and rounded once to a 64-bit
// significand, ties to even; never narrowed to a double (1E308 × 10 is
// 1E309). Division by a zero of either sign raises EZeroDivide, or
// EInvalidOp when first is a zero too, through RaiseMathFault; nothing else
// can fault.
ExtendedBits ComputeExtended(double first, TCalcOperation operation, double second);

// ComputeExtended for an operation fixed where it is called: a caller that
// has just chosen the operation does not branch on it once more.
template <TCalcOperation operation>
ExtendedBits ComputeExtended(double first, double second);

extern template ExtendedBits ComputeExtended<TCalcOperation::Somar>(double, double);
extern template ExtendedBits ComputeExtended<TCalcOperation::Subtrair>(double, double);
extern template ExtendedBits ComputeExtended<TCalcOperation::Multiplicar>(double, double);
extern template ExtendedBits ComputeExtended<TCalcOperation::Dividir>(double, double);

}  // namespace zarn
