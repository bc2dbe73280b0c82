// The floating-point faults that can stop a calculation under CalcControlWord.
#pragma once

namespace zarn {

enum class TMathFault {
  InvalidOperation,  // raises EInvalidOp
  ZeroDivide,        // raises EZeroDivide
  Overflow,          // raises EOverflow
};

// Runs ResetFloatingPoint (flags cleared, register stack emptied,
// CalcControlWord loaded), then raises the error of the fault's kind.
[[noreturn]] void RaiseMathFault(TMathFault fault);

}  // namespace zarn
