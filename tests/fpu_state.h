// Checks that the floating-point unit is as every calculation leaves it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>

#include "fpu.h"

namespace zarn::test {

// CalcControlWord in force, no exception flag that it unmasks, no stack fault
// or pending error, and an empty register stack.
inline ::testing::AssertionResult UnitIsClean() {
  const std::uint16_t control = ReadControlWord();
  const std::uint16_t status = ReadStatusWord();
  const std::uint16_t tags = ReadTagWord();
  constexpr std::uint16_t unmaskedFlags =
      InvalidOperationFlag | ZeroDivideFlag | OverflowFlag | StackFaultFlag | ErrorSummaryFlag;
  if (control == CalcControlWord && (status & unmaskedFlags) == 0 && tags == 0xFFFF) {
    return ::testing::AssertionSuccess();
  }
  char description[80];
  std::snprintf(description, sizeof description,
                "control word 0x%04X, status word 0x%04X, tag word 0x%04X", control, status, tags);
  return ::testing::AssertionFailure() << description;
}

}  // namespace zarn::test
