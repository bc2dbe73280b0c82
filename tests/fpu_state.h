// Checks that the floating-point unit is as every calculation leaves it.
#pragma once

#include <gtest/gtest.h>

#include "unit_state.h"

namespace zarn::test {

// CalcControlWord in force, no exception flag that it unmasks, no stack fault
// or pending error, and an empty register stack.
inline ::testing::AssertionResult UnitIsClean() {
  const UnitWords unit = ReadUnitWords();
  if (IsClean(unit)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Describe(unit);
}

}  // namespace zarn::test
