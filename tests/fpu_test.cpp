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

// The compiler may hold a value in the register stack across the reset, as
// it did with the fuzz target of FormatResult: fninit empties the stack, and
// storing the lost value was an invalid operation under CalcControlWord.
volatile long double heldValue = 2.5L;

[[gnu::noinline]] void CopyAcrossReset(long double& to) {
  const long double value = heldValue;
  ResetFloatingPoint();
  to = value;
}

TEST(ResetFloatingPoint, KeepsAValueHeldAcrossIt) {
  long double to = 0.0L;
  CopyAcrossReset(to);
  const std::uint16_t status = ReadStatusWord();
  ClearExceptionFlags();  // a lost value is then a failed case, not a trap
  EXPECT_EQ(status & (InvalidOperationFlag | StackFaultFlag), 0);
  EXPECT_EQ(to, 2.5L);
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
