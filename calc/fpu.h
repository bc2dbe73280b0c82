// The floating-point unit of the calculation thread: its control word, its
// exception flags, its register stack and its reset. On x86-64 these are the
// x87 unit's own words (fpu_x87.cpp); elsewhere, or with ZARN_SOFTWARE_UNIT,
// a software unit keeps them for the thread (fpu_software.cpp). The
// calculation computes in integers under either, with the roundings that the
// words below ask for, so both give the same results and the same rules.
#pragma once

#include <cstdint>

#include "build_routes.h"

#ifdef ZARN_X87_UNIT
#include "x87_words.h"
#endif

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
std::uint16_t ReadControlWord();

void LoadControlWord(std::uint16_t word);

// The exception flags, the stack fault flag and the error summary flag, set
// while a flag is raised whose exception the control word unmasks. Every
// operand conversion reads it, so on the x87 unit it is defined in line.
#ifdef ZARN_X87_UNIT
inline std::uint16_t ReadStatusWord() { return x87::ReadStatusWord(); }
#else
std::uint16_t ReadStatusWord();
#endif

// Clears the six exception flags, the stack fault and the error summary.
void ClearExceptionFlags();

// Puts the unit into its initial state (flags clear, register stack empty) and
// then loads CalcControlWord. Never fails.
void ResetFloatingPoint();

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
