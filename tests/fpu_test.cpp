#include "fpu.h"

#include <gtest/gtest.h>

#include "fpu_state.h"

namespace zarn {
namespace {

TEST(ResetFloatingPoint, LoadsTheCalculatorWordAndEmptiesTheUnit) {
  LoadControlWord(0x037F);
  volatile long double tiny = 1e-4000L;
  volatile long double product = tiny * tiny;  // raises underflow and precision
  (void)product;
  ASSERT_NE(ReadStatusWord() & ExceptionFlags, 0);

  ResetFloatingPoint();

  EXPECT_EQ(ReadControlWord(), 0x1332);
  EXPECT_EQ(ReadStatusWord() & (ExceptionFlags | StackFaultFlag | ErrorSummaryFlag), 0);
  EXPECT_TRUE(test::UnitIsClean());
}

TEST(ControlWordGuard, PutsBackTheWordAndClearsTheFlags) {
  {
    ControlWordGuard guard;
    LoadControlWord(0x037F);  // as a library that resets the unit would
    volatile long double zero = 0.0L;
    volatile long double quotient = 1.0L / zero;  // masked here: only a flag
    (void)quotient;
  }
  EXPECT_TRUE(test::UnitIsClean());
  EXPECT_EQ(ReadStatusWord() & ExceptionFlags, 0);
}

TEST(RoundToInteger, RoundsHalfToEven) {
  EXPECT_EQ(RoundToInteger(2.5L), 2.0L);
  EXPECT_EQ(RoundToInteger(3.5L), 4.0L);
  EXPECT_EQ(RoundToInteger(-0.5L), -0.0L);
  EXPECT_EQ(ToInt64(RoundToInteger(999999999999999999.5L)), 1000000000000000000);
}

}  // namespace
}  // namespace zarn
