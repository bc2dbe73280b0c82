/*
 * Turns a fault code into its exception, thrown by value.
 */
#include "math_fault.h"

#include "errors.h"
#include "fpu.h"

namespace zarn {

void RaiseMathFault(TMathFault fault) {
  ResetFloatingPoint();
  switch (fault) {
    case TMathFault::InvalidOperation:
      throw EInvalidOp();
    case TMathFault::ZeroDivide:
      throw EZeroDivide();
    case TMathFault::Overflow:
      throw EOverflow();
  }
  // Catches values outside the enumerators, since returning from a [[noreturn]] function is
  // undefined.
  throw EInvalidOp();
}

}  // namespace zarn
