#include "arithmetic.h"

#include <cmath>

#include "math_fault.h"

namespace zarn {

double RoundOperand(long double value) {
  // 2^1024 − 2^970: halfway between the largest double and 2^1024, the
  // smallest magnitude that rounds out of the double range.
  constexpr long double OverflowThreshold = 0x1.FFFFFFFFFFFFF8p+1023L;
  if (std::fabs(value) >= OverflowThreshold) RaiseMathFault(TMathFault::Overflow);
  return static_cast<double>(value);
}

long double ComputeExtended(double first, TCalcOperation operation, double second) {
  const long double a = first;
  const long double b = second;
  switch (operation) {
    case TCalcOperation::Somar:
      return a + b;
    case TCalcOperation::Subtrair:
      return a - b;
    case TCalcOperation::Multiplicar:
      return a * b;
    case TCalcOperation::Dividir:
      if (second == 0.0) {
        RaiseMathFault(first == 0.0 ? TMathFault::InvalidOperation : TMathFault::ZeroDivide);
      }
      return a / b;
  }
  RaiseMathFault(TMathFault::InvalidOperation);
}

}  // namespace zarn
