// The words of the floating-point unit as a check reads them, and the state
// that every calculation must leave the unit in. Shared by the tests, the
// checks and the fuzz targets.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "fpu.h"
#ifdef ZARN_X87_UNIT
#include "x87_words.h"
#endif

namespace zarn::test {

// The flags whose exceptions CalcControlWord unmasks, with the stack fault
// and the error summary: raised, one traps at the next x87 instruction.
inline constexpr std::uint16_t TrappingFlags =
    InvalidOperationFlag | ZeroDivideFlag | OverflowFlag | StackFaultFlag | ErrorSummaryFlag;

// Every flag of the status word: the six exception flags, the stack fault
// and the error summary.
inline constexpr std::uint16_t AllFlags = ExceptionFlags | StackFaultFlag | ErrorSummaryFlag;

// The tag word of an empty register stack.
inline constexpr std::uint16_t EmptyTagWord = 0xFFFF;

struct UnitWords {
  std::uint16_t control;
  std::uint16_t status;
  std::uint16_t tags;
};

// The tag word of the unit in use: the x87 unit's own, or that of the
// software unit, whose register stack is always empty.
inline std::uint16_t ReadTagWord() {
#ifdef ZARN_X87_UNIT
  return x87::ReadTagWord();
#else
  return EmptyTagWord;
#endif
}

inline UnitWords ReadUnitWords() { return {ReadControlWord(), ReadStatusWord(), ReadTagWord()}; }

// CalcControlWord in force, no trapping flag, and an empty register stack.
inline bool IsClean(const UnitWords& unit) {
  return unit.control == CalcControlWord && (unit.status & TrappingFlags) == 0 &&
         unit.tags == EmptyTagWord;
}

inline std::string Describe(const UnitWords& unit) {
  char text[80];
  std::snprintf(text, sizeof text, "control word 0x%04X, status word 0x%04X, tag word 0x%04X",
                unit.control, unit.status, unit.tags);
  return text;
}

}  // namespace zarn::test
