// The x87 floating-point unit: its control word, its exception flags and its
// reset. Every x87 instruction that the calculator issues by hand lives here,
// so the rest of the code reads as plain arithmetic on long double.
//
// The compiler knows nothing about the control word, so it could move
// arithmetic across a load of it. Each helper below is a volatile asm with a
// memory clobber, which keeps its order against the others; `KeepInOrder`
// passes a value through an empty volatile asm, which pins the arithmetic
// that produces or consumes that value between two such points.
#pragma once

#include <cstdint>

namespace zarn {

// The word of every calculation: invalid operation, zero divide and overflow
// unmasked; denormal, underflow and precision masked; 64-bit significand;
// round to nearest, ties to even.
inline constexpr std::uint16_t CalcControlWord = 0x1332;

// The word of an operand conversion: all six exceptions masked, so that they
// only raise their flags; 64-bit significand; round to nearest, ties to even.
inline constexpr std::uint16_t ConversionControlWord = 0x133F;

// Exception flags of the status word (the same bit positions as the masks of
// the control word), the stack fault flag and the error summary flag.
inline constexpr std::uint16_t InvalidOperationFlag = 0x0001;
inline constexpr std::uint16_t DenormalOperandFlag = 0x0002;
inline constexpr std::uint16_t ZeroDivideFlag = 0x0004;
inline constexpr std::uint16_t OverflowFlag = 0x0008;
inline constexpr std::uint16_t UnderflowFlag = 0x0010;
inline constexpr std::uint16_t PrecisionFlag = 0x0020;
inline constexpr std::uint16_t StackFaultFlag = 0x0040;
inline constexpr std::uint16_t ErrorSummaryFlag = 0x0080;
inline constexpr std::uint16_t ExceptionFlags = 0x003F;

// The reserved bits 6, 7 and 13 to 15 of the control word have no effect;
// processors read bit 6 back as 1 whatever was loaded.
inline constexpr std::uint16_t ControlWordFields = 0x1F3F;

// The control word in force, reserved bits dropped: 0x1332 after
// ResetFloatingPoint.
inline std::uint16_t ReadControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word)::"memory");
  return word & ControlWordFields;
}

inline void LoadControlWord(std::uint16_t word) { asm volatile("fldcw %0" ::"m"(word) : "memory"); }

inline std::uint16_t ReadStatusWord() {
  std::uint16_t word;
  asm volatile("fnstsw %0" : "=a"(word)::"memory");
  return word;
}

// The x87 tag word, read through fnstenv: 0xFFFF when all eight registers of
// the register stack are empty.
std::uint16_t ReadTagWord();

// Clears the six exception flags, the stack fault and the error summary.
inline void ClearExceptionFlags() { asm volatile("fnclex" ::: "memory"); }

// Puts the unit into its initial state (flags clear, register stack empty) and
// then loads CalcControlWord. Never fails.
inline void ResetFloatingPoint() {
  // fninit empties the register stack: the clobbers keep the compiler from
  // holding a value there across it.
  asm volatile("fninit" ::
                   : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  LoadControlWord(CalcControlWord);
}

// An ordering point for one extended value: the arithmetic that produced it
// happens before, and the arithmetic that uses it after.
inline void KeepInOrder(long double& value) { asm volatile("" : "+t"(value)); }

// Rounds to an integer in the current rounding mode (to nearest, ties to even
// under both control words of the calculator). Exact, so raises nothing for a
// finite value but the precision flag.
inline long double RoundToInteger(long double value) {
  asm("frndint" : "+t"(value));
  return value;
}

// Converts an integer-valued extended number below 2^63 to its integer.
inline std::int64_t ToInt64(long double value) {
  std::int64_t result;
  asm("fistpll %0" : "=m"(result) : "t"(value) : "st");
  return result;
}

// Saves the control word on construction; on destruction clears the
// exception flags and loads the saved word again. Wrap every call into code
// that may change the control word (a window toolkit creating windows).
class ControlWordGuard {
public:
  ControlWordGuard() : saved_(ReadControlWord()) {}
  ~ControlWordGuard() {
    ClearExceptionFlags();
    LoadControlWord(saved_);
  }
  ControlWordGuard(const ControlWordGuard&) = delete;
  ControlWordGuard& operator=(const ControlWordGuard&) = delete;

private:
  std::uint16_t saved_;
};

}  // namespace zarn
